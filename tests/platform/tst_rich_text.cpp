// Rich-text fields on real customer rows of each dialect: formatting survives a post and
// a reopen, older plain and RTF texts are shown readable, the full editor window brings
// its text back, and its find, replace, load, save and print commands work.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "ScriptedDialogs.h"
#include "platform/DBRichEdit.h"
#include "platform/RichEditWindow.h"
#include "platform/RichTextEditing.h"
#include "platform/RichTextFindDialog.h"
#include "platform/RichTextFormat.h"
#include "platform/RichTextPrint.h"

#include <QCheckBox>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>

using namespace controls_test;
using namespace dataset_test;

namespace {

// The RTF sample shared by the conversion, display and file-load tests. Each of them expects the
// same two lines, so a change here must change all of those expected strings together.
const QString SampleRtf = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\n"
    "{\\*\\generator Riched20 5.50;}\\viewkind4\\uc1\\pard\\f0\\fs20 Deer mount, \\b left\\b0  side\\par\n"
    "Caf\\'e9 \\u8364? 40\\tab paid\\par\n}");

// Writes customer 1's notes column directly, without going through any control, so a test can
// start from text stored in an older form. The result goes to QVERIFY at each call.
bool setNotes(const QString &text)
{
    return run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BLOB = ? WHERE CUSTOMER_KEY = 1"), {text});
}

// Reads customer 1's notes exactly as stored, so tests can check the raw form (untouched old text,
// or HTML after an edit) rather than what the control shows.
QString storedNotes()
{
    return scalar(QStringLiteral("SELECT CUSTOMER_BLOB FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString();
}

// The weight of the character just after the first occurrence of text begins.
int weightAt(const QTextDocument &document, const QString &text)
{
    // find selects the first match, or returns a null cursor when there is none. A missing word
    // turns into -1, so the compare fails instead of reading some other position.
    const QTextCursor found = document.find(text);
    if (found.isNull())
        return -1;
    // QTextCursor takes a non-const document. This cursor only reads, so casting away const leaves
    // the document as it was.
    QTextCursor at(const_cast<QTextDocument *>(&document));
    // charFormat gives the format of the character before the cursor, so stepping one past the
    // match start reads the match's first letter. For "strong" in "Plain and strong" the match
    // starts at 10 and the cursor goes to 11, which reads the s.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat().fontWeight();
}

void selectText(QTextEdit *edit, const QString &text)
{
    // The formatting helpers that follow act on this selection.
    edit->setTextCursor(edit->document()->find(text));
}

// Runs what the user does in the modal window the next call opens.
template <typename Window, typename Action> void whenShown(Action action)
{
    // A zero-delay timer fires once control is back in an event loop, which here is the modal
    // window's own loop after the next call has opened it. The actions in this file end by
    // accepting the window or pressing Escape in it, which lets that call return.
    QTimer::singleShot(0, [action] {
        // activeModalWidget is the topmost modal window. The cast yields null, and the check
        // reports it, when no window or another kind of window is open.
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        QVERIFY(window);
        action(*window);
    });
}

} // namespace

// Each test gets its own home, database and dialog script from init. Most tests bind a DBRichEdit
// to CUSTOMER_BLOB and drive it through the dataset's open, edit, post and close.
class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rtfBecomesReadableText_data();
    void rtfBecomesReadableText();
    void storedTextKinds_data();
    void storedTextKinds();
    void boldSurvivesPostAndReopen();
    void olderTextIsShownReadable_data();
    void olderTextIsShownReadable();
    void emptiedNotesStoreNull();
    void editorWindowBringsItsTextBack();
    void editorWindowCancelKeepsTheField();
    void readOnlyNotesOpenReadOnlyWindow();
    void formattingCommands();
    void findAndReplace();
    void findDialogTellsWhatIsNotThere();
    void loadAndSaveGoThroughTheFileChooser();
    void printsUnderJobNameWithInchMargins();

private:
    // The database is built on the home, so the home is created first and reset last.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    // Scripted answers and file paths for the program's message boxes and file chooser. Tests plan
    // the next chosen path with it and read back lastText to see which message was shown.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestRichText::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // There are two customers, so moving on from customer 1 reaches a row whose notes are null.
    QVERIFY(addCustomer(1, QStringLiteral("Adams")));
    QVERIFY(addCustomer(2, QStringLiteral("Baker")));
}

void TestRichText::cleanup()
{
    // The printer chooser is process-wide, and the print test's chooser captures that test's
    // locals by reference. Clearing it here keeps any later test from calling it.
    SetRichTextPrinterChooser({});
    // Reset in reverse order of creation, so the database goes before the home it was built on.
    m_dialogs.reset();
    m_db.reset();
    m_home.reset();
}

void TestRichText::rtfBecomesReadableText_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("paragraphs, tables left out, code page and unicode")
        << SampleRtf << QStringLiteral("Deer mount, left side\nCaf\u00e9 \u20ac 40\tpaid");
    QTest::newRow("escaped braces and backslash") << "{\\rtf1 a\\{b\\}c\\\\d}"
                                                  << "a{b}c\\d";
    QTest::newRow("unicode with two stand-ins") << "{\\rtf1\\uc2 x\\u-3913??y}" << QStringLiteral("x\uF0B7y");
    QTest::newRow("quotes and dashes") << "{\\rtf1 \\ldblquote hi\\rdblquote  \\endash  ok}"
                                       << QStringLiteral("\u201chi\u201d \u2013 ok");
    // The info group and the group opened by \* are left out whole, and \line gives a newline just
    // as \par does.
    QTest::newRow("hidden groups") << "{\\rtf1{\\info{\\title T}}{\\*\\unknown junk}text\\line more}"
                                   << "text\nmore";
    // A text that stops in the middle of an escape keeps everything read before it. The incomplete
    // \' adds nothing, and the missing closing brace is not treated as an error.
    QTest::newRow("cut short") << "{\\rtf1 unfinished \\'"
                               << "unfinished ";
}

void TestRichText::rtfBecomesReadableText()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfToPlainText(rtf), text);
}

void TestRichText::storedTextKinds_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    // Null and blank-only texts both count as Empty, so a field holding only whitespace is treated
    // like a null one.
    QTest::newRow("null") << QString() << int(StoredTextKind::Empty);
    QTest::newRow("blanks") << "  \n " << int(StoredTextKind::Empty);
    // The output of QTextDocument::toHtml, which is the form the editors store, must be recognised
    // as Html.
    QTest::newRow("ours") << QTextDocument(QStringLiteral("x")).toHtml() << int(StoredTextKind::Html);
    // Leading whitespace is skipped before the kind is decided.
    QTest::newRow("html after blanks") << "\n <html><body>x</body></html>" << int(StoredTextKind::Html);
    QTest::newRow("rtf") << SampleRtf << int(StoredTextKind::Rtf);
    QTest::newRow("plain") << "Bring antlers Monday" << int(StoredTextKind::Plain);
    // A tag alone does not make a text HTML. Like the similar row in olderTextIsShownReadable, it
    // is shown with its angle brackets.
    QTest::newRow("plain with a tag") << "<b>not bold</b>" << int(StoredTextKind::Plain);
}

void TestRichText::storedTextKinds()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QCOMPARE(int(StoredTextKindOf(stored)), kind);
}

void TestRichText::boldSurvivesPostAndReopen()
{
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *notes = form.add(new DBRichEdit(&source, QStringLiteral("CUSTOMER_BLOB")));
    QVERIFY(form.showActive());
    // Opening the dataset after the form is shown loads customer 1's notes into the control.
    ds->Open();

    Form::enter(notes);
    // Typing into the control is what puts the dataset into dsEdit.
    QTest::keyClicks(notes, QStringLiteral("Plain and strong"));
    QCOMPARE(ds->State(), dsEdit);
    selectText(notes, QStringLiteral("strong"));
    // SetBold acts on the current selection, so only "strong" gets the bold weight.
    SetBold(notes, true);
    // Focus leaves the control before the post, as it does when the user clicks elsewhere.
    form.leave();
    ds->Post();
    // The post stores HTML, which is what lets the bold weight come back after the reopen.
    QCOMPARE(StoredTextKindOf(storedNotes()), StoredTextKind::Html);

    ds->Close();
    // Closing the dataset empties the control.
    QVERIFY(notes->document()->isEmpty());
    ds->Open();
    QCOMPARE(notes->toPlainText(), QStringLiteral("Plain and strong"));
    // Checking both words shows that the bold came back and that it did not spread onto "Plain".
    QCOMPARE(weightAt(*notes->document(), QStringLiteral("strong")), int(QFont::Bold));
    QCOMPARE(weightAt(*notes->document(), QStringLiteral("Plain")), int(QFont::Normal));
    QCOMPARE(ds->State(), dsBrowse); // showing the text is no change

    ds->Next();
    // Customer 2 has no notes, so moving to that row must clear the previous row's text rather
    // than keep it.
    QVERIFY(notes->document()->isEmpty());
}

void TestRichText::olderTextIsShownReadable_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Bring antlers Monday\nCall first"
                           << "Bring antlers Monday\nCall first";
    QTest::newRow("plain with signs") << "Price < 100 & tag <b>"
                                      << "Price < 100 & tag <b>";
    // Same RTF and expected text as the conversion test, this time read from the database through
    // the control.
    QTest::newRow("rtf") << SampleRtf << QStringLiteral("Deer mount, left side\nCaf\u00e9 \u20ac 40\tpaid");
}

void TestRichText::olderTextIsShownReadable()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QVERIFY(setNotes(stored));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *notes = form.add(new DBRichEdit(&source, QStringLiteral("CUSTOMER_BLOB")));
    QVERIFY(form.showActive());
    ds->Open();
    QCOMPARE(notes->toPlainText(), shown);
    QCOMPARE(ds->State(), dsBrowse);

    // Untouched, the old text stays as it was; edited, it is stored as rich text.
    ds->Next();
    // Leaving the row and coming back without an edit must not rewrite the field, so the raw
    // stored value still equals what was written.
    ds->First();
    QCOMPARE(storedNotes(), stored);
    Form::enter(notes);
    notes->moveCursor(QTextCursor::End);
    // Appending one character is enough to make the stored value HTML. The reopened text is the
    // old readable text plus the "!".
    QTest::keyClicks(notes, QStringLiteral("!"));
    ds->Post();
    QCOMPARE(StoredTextKindOf(storedNotes()), StoredTextKind::Html);
    ds->Close();
    ds->Open();
    QCOMPARE(notes->toPlainText(), shown + QLatin1Char('!'));
}

void TestRichText::emptiedNotesStoreNull()
{
    QVERIFY(setNotes(QStringLiteral("Old note")));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *notes = form.add(new DBRichEdit(&source, QStringLiteral("CUSTOMER_BLOB")));
    QVERIFY(form.showActive());
    ds->Open();
    Form::enter(notes);
    notes->selectAll();
    // Deleting the whole text must store NULL rather than an HTML document with no text in it.
    QTest::keyClick(notes, Qt::Key_Delete);
    ds->Post();
    QVERIFY(scalar(QStringLiteral("SELECT CUSTOMER_BLOB FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).isNull());
}

void TestRichText::editorWindowBringsItsTextBack()
{
    QVERIFY(setNotes(QStringLiteral("First line")));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *notes = form.add(new DBRichEdit(&source, QStringLiteral("CUSTOMER_BLOB")));
    // The caption and the print job name are set on the control and must reach the editor window
    // it opens.
    notes->SetEditorCaption(QStringLiteral("Edit Customer Note Text"));
    notes->SetPrintJobName(QStringLiteral("PLD Customer Notes"));
    QVERIFY(form.showActive());
    ds->Open();

    QString caption, jobName;
    // Runs inside the editor window's modal loop. It records what the window received from the
    // control, appends text, bolds "more" and accepts.
    whenShown<RichEditWindow>([&](RichEditWindow &window) {
        caption = window.windowTitle();
        jobName = window.PrintJobName();
        QTextEdit *editor = window.Editor();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" and more"));
        selectText(editor, QStringLiteral("more"));
        window.BoldAction()->trigger();
        window.accept();
    });
    // OpenEditor returns true for an accepted window, and the window's text, formatting included,
    // is copied back into the control.
    QVERIFY(notes->OpenEditor());
    QCOMPARE(caption, QStringLiteral("Edit Customer Note Text"));
    QCOMPARE(jobName, QStringLiteral("PLD Customer Notes"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("First line and more"));
    // Taking text back from the window counts as a change, so the dataset is in dsEdit and must be
    // posted to keep it.
    QCOMPARE(ds->State(), dsEdit);
    ds->Post();
    ds->Close();
    ds->Open();
    // Bold set in the window survives a post and reopen, just as bold set in the control does.
    QCOMPARE(weightAt(*notes->document(), QStringLiteral("more")), int(QFont::Bold));
}

void TestRichText::editorWindowCancelKeepsTheField()
{
    QVERIFY(setNotes(QStringLiteral("Keep me")));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *notes = form.add(new DBRichEdit(&source, QStringLiteral("CUSTOMER_BLOB")));
    QVERIFY(form.showActive());
    ds->Open();
    whenShown<RichEditWindow>([](RichEditWindow &window) {
        window.Editor()->selectAll();
        QTest::keyClicks(window.Editor(), QStringLiteral("Gone"));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // Escape rejects the window, so OpenEditor returns false, the control keeps the original text
    // and the dataset stays in dsBrowse.
    QVERIFY(!notes->OpenEditor());
    QCOMPARE(notes->toPlainText(), QStringLiteral("Keep me"));
    QCOMPARE(ds->State(), dsBrowse);
}

void TestRichText::readOnlyNotesOpenReadOnlyWindow()
{
    QVERIFY(setNotes(QStringLiteral("Look only")));
    // With false the control comes out read-only, as the next check confirms.
    auto ds = customers(false);
    TDataSource source(ds.get());
    Form form;
    auto *notes = form.add(new DBRichEdit(&source, QStringLiteral("CUSTOMER_BLOB")));
    QVERIFY(form.showActive());
    ds->Open();
    QVERIFY(notes->isReadOnly());
    bool editorReadOnly = false;
    // The window is accepted here, but its editor is read-only and its bold command is disabled.
    whenShown<RichEditWindow>([&](RichEditWindow &window) {
        editorReadOnly = window.Editor()->isReadOnly();
        QVERIFY(!window.BoldAction()->isEnabled());
        window.accept();
    });
    // Even an accepted window returns false in this case, and the dataset stays in dsBrowse.
    QVERIFY(!notes->OpenEditor());
    QVERIFY(editorReadOnly);
    QCOMPARE(ds->State(), dsBrowse);
}

void TestRichText::formattingCommands()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("one\ntwo\nthree"));
    selectText(&edit, QStringLiteral("two"));
    SetItalic(&edit, true);
    SetUnderline(&edit, true);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSize(18);
    // ApplyFont sets the whole font on the selection; the point size of 18 is checked below.
    ApplyFont(&edit, font);
    QTextCursor at = edit.document()->find(QStringLiteral("two"));
    at.setPosition(at.selectionStart() + 1);
    QVERIFY(at.charFormat().fontItalic());
    QVERIFY(at.charFormat().fontUnderline());
    QCOMPARE(at.charFormat().fontPointSize(), 18.0);
    // The first line was outside the selection and has no italic.
    QVERIFY(!edit.document()->find(QStringLiteral("one")).charFormat().fontItalic());

    // Bullets and alignment act on every paragraph the selection touches.
    QTextCursor span(edit.document());
    // Position 1 is inside "one". The cursor found for "two" ends at 7 ("one", the newline, then
    // "two" from 4 to 7), so the span touches blocks 0 and 1 but not block 2.
    span.setPosition(1);
    span.setPosition(edit.document()->find(QStringLiteral("two")).position(), QTextCursor::KeepAnchor);
    edit.setTextCursor(span);
    SetBullets(&edit, true);
    SetParagraphAlignment(&edit, Qt::AlignHCenter);
    QVERIFY(edit.document()->findBlockByNumber(0).textList());
    QVERIFY(edit.document()->findBlockByNumber(1).textList());
    QVERIFY(!edit.document()->findBlockByNumber(2).textList());
    // Only the horizontal bits are compared, because the block alignment may also carry other
    // flags.
    QCOMPARE(
        edit.document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // HasBullets reports the list state of the current selection. Turning bullets off takes both
    // paragraphs out of the list.
    QVERIFY(HasBullets(&edit));
    SetBullets(&edit, false);
    QVERIFY(!edit.document()->findBlockByNumber(0).textList());
    QVERIFY(!edit.document()->findBlockByNumber(1).textList());
    QVERIFY(!HasBullets(&edit));
}

void TestRichText::findAndReplace()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("Elk head. elk cape. Elkhorn."));
    // Without flags the search ignores case, so "elk" matches "Elk" at 0.
    QVERIFY(FindNext(&edit, QStringLiteral("elk")));
    QCOMPARE(edit.textCursor().selectionStart(), 0);
    // The search starts after the current selection. Being case-sensitive, it goes on to the
    // lowercase "elk" at 10, because "Elk head. " is ten characters long.
    QVERIFY(FindNext(&edit, QStringLiteral("elk"), QTextDocument::FindCaseSensitively));
    QCOMPARE(edit.textCursor().selectionStart(), 10);
    // After 13 there is no lowercase match ("Elkhorn" has a capital E), so the search wraps around
    // and lands on 10 again.
    QVERIFY(FindNext(&edit, QStringLiteral("elk"), QTextDocument::FindCaseSensitively)); // starts over
    QCOMPARE(edit.textCursor().selectionStart(), 10);
    QVERIFY(!FindNext(&edit, QStringLiteral("moose")));

    // Whole words, case ignored: "Elk" at 0 and "elk" at 10 are replaced and "Elkhorn" is not,
    // which gives 2. The replacement goes in exactly as typed, so the capital E is lost too.
    QCOMPARE(ReplaceAll(&edit, QStringLiteral("elk"), QStringLiteral("elk elk"), QTextDocument::FindWholeWords), 2);
    QCOMPARE(edit.toPlainText(), QStringLiteral("elk elk head. elk elk cape. Elkhorn."));
    edit.undo(); // one step takes every replacement back
    QCOMPARE(edit.toPlainText(), QStringLiteral("Elk head. elk cape. Elkhorn."));

    edit.moveCursor(QTextCursor::Start);
    QVERIFY(ReplaceNext(&edit, QStringLiteral("cape"), QStringLiteral("hide"))); // finds first
    // The first call only selects "cape", so the text is unchanged.
    QCOMPARE(edit.toPlainText(), QStringLiteral("Elk head. elk cape. Elkhorn."));
    // With "cape" selected, this call replaces it. No other "cape" follows, so it returns false.
    QVERIFY(ReplaceNext(&edit, QStringLiteral("cape"), QStringLiteral("hide")) == false);
    QCOMPARE(edit.toPlainText(), QStringLiteral("Elk head. elk hide. Elkhorn."));
}

void TestRichText::findDialogTellsWhatIsNotThere()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("Pheasant on a log"));
    // The dialog works on the edit it is given and reports through the program's message service,
    // which the test reads back from m_dialogs.
    RichTextFindDialog dialog(&edit, true);
    dialog.FindText()->setText(QStringLiteral("LOG"));
    dialog.MatchCase()->setChecked(true);
    // With match case on, "LOG" does not match "log". Find Next returns false and the message
    // quotes the search text.
    QVERIFY(!dialog.FindNextClicked());
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Cannot find \"LOG\"."));
    dialog.MatchCase()->setChecked(false);
    dialog.ReplaceText()->setText(QStringLiteral("branch"));
    // With match case off, Replace All replaces the one "log" and returns how many replacements it
    // made.
    QCOMPARE(dialog.ReplaceAllClicked(), 1);
    QCOMPARE(edit.toPlainText(), QStringLiteral("Pheasant on a branch"));
}

void TestRichText::loadAndSaveGoThroughTheFileChooser()
{
    RichEditWindow window;
    const QString rtfFile = m_home->path() + QStringLiteral("old.rtf");
    QFile out(rtfFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(SampleRtf.toUtf8());
    out.close();

    // The next file chooser returns this path, so Load reads the file without showing a dialog.
    m_dialogs->planPath(rtfFile);
    window.Load();
    QCOMPARE(window.Editor()->toPlainText(), QStringLiteral("Deer mount, left side\nCaf\u00e9 \u20ac 40\tpaid"));
    // Loading a file counts as a modification of the window's text.
    QVERIFY(window.Modified());

    selectText(window.Editor(), QStringLiteral("Deer"));
    SetBold(window.Editor(), true);
    const QString htmlFile = m_home->path() + QStringLiteral("notes.html");
    const QString textFile = m_home->path() + QStringLiteral("notes.txt");
    // The saved form follows the chosen path: the .html file keeps the bold and the .txt file
    // keeps only the text, as the reloads below show.
    m_dialogs->planPath(htmlFile);
    window.Save();
    m_dialogs->planPath(textFile);
    window.Save();
    m_dialogs->planPath(QString()); // the user cancels
    // The cancelled load leaves the editor as it was. The comparison with the reloaded .txt file
    // below relies on this.
    window.Load();

    RichEditWindow again;
    // LoadFile reads a path directly, without the chooser.
    QVERIFY(again.LoadFile(htmlFile));
    QCOMPARE(weightAt(*again.Editor()->document(), QStringLiteral("Deer")), int(QFont::Bold));
    QVERIFY(again.LoadFile(textFile));
    QCOMPARE(again.Editor()->toPlainText(), window.Editor()->toPlainText());

    // A missing file and a folder that does not exist each make the call return false and show a
    // message, which is checked by how it starts.
    QVERIFY(!again.LoadFile(m_home->path() + QStringLiteral("missing.html")));
    QVERIFY(m_dialogs->lastText().startsWith(QStringLiteral("Cannot read")));
    QVERIFY(!again.SaveFile(m_home->path() + QStringLiteral("no/such/folder/x.html")));
    QVERIFY(m_dialogs->lastText().startsWith(QStringLiteral("Cannot create file")));
}

void TestRichText::printsUnderJobNameWithInchMargins()
{
    const QString pdf = m_home->path() + QStringLiteral("printed.pdf");
    QString docName;
    QMarginsF margins;
    bool answer = false;
    // The chooser receives the printer before anything is printed, and its return value decides
    // whether printing goes on. Here it also sends the output to a PDF file so the test can
    // inspect it.
    SetRichTextPrinterChooser([&](QPrinter &printer, QWidget *) {
        docName = printer.docName();
        // The margins are read in inches, as the window set them before calling the chooser.
        margins = printer.pageLayout().margins(QPageLayout::Inch);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return answer;
    });
    RichEditWindow window;
    window.SetPrintJobName(QStringLiteral("PLD Application Notes"));
    // The text is loaded in its stored form, here plain text.
    window.SetStoredText(QStringLiteral("Note to print"));

    QVERIFY(!window.Print()); // cancelled in the print dialog
    // Refusing in the chooser produces no output file.
    QVERIFY(!QFile::exists(pdf));

    answer = true;
    QVERIFY(window.Print());
    QCOMPARE(docName, QStringLiteral("PLD Application Notes"));
    QCOMPARE(margins, QMarginsF(1, 1, 1, 1));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF, which shows that printing reached the file.
    QVERIFY(printed.read(4) == "%PDF");
}

QTEST_MAIN(TestRichText)
#include "tst_rich_text.moc"
