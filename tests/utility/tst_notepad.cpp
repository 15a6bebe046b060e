/*
 * Checks the note pad screen on a report fixture: the screen and report codes it sets and gives
 * back, the notes dataset it opens and closes, the rules on a note's title, closing with an
 * unposted insert, and printing with and without its two headings. `init` makes a new fixture with
 * a business row and builds the form after setting the screen code to 4000. `notes()` reaches the
 * notes dataset on `DataModule_PLD`, which the tests write to directly. `printWith` sets the two
 * boxes, calls the print handler and returns the document the fixture's output captured.
 */
#include "../reports/ReportTestSupport.h"
#include "TestDatabase.h"

#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportCodes.h"
#include "screens/HandleExcepts.h"
#include "screens/ScreenPopup.h"
#include "utility/ApplicationNotes.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

using namespace report_test;

// Each slot gets a new fixture and a new form from `init`, and `cleanup` removes both.
class TestNotePad : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportFixture> m_fixture;
    // Holds the screen under test; resetting it is how the tests close the screen.
    std::unique_ptr<TForm_ApplicationNotes> m_form;

    // The dataset belongs to `DataModule_PLD`, not to the form. The tests expect it to be active
    // while the form exists and inactive after the form is destroyed.
    TSqlDataSet &notes() { return *DataModule_PLD->wwQuery_APPLICATION_NOTES; }

    // An exception from Post is not caught here, so a refused note ends the calling test.
    void addNote(const QString &title, const QString &text)
    {
        notes().Insert();
        notes().FieldByName(QStringLiteral("NOTE_KEY")).SetAsString(title);
        notes().FieldByName(QStringLiteral("NOTE_BLOB")).SetAsString(text);
        notes().Post();
    }

    // Posts a row that has only a title. On a throw, the insert is cancelled so the dataset leaves
    // insert mode, and the error is turned into its message text. A null string means the post
    // succeeded.
    QString postedError(const QString &title)
    {
        notes().Insert();
        notes().FieldByName(QStringLiteral("NOTE_KEY")).SetAsString(title);
        try {
            notes().Post();
        } catch (const std::exception &e) {
            notes().Cancel();
            return HandleExceptsText(e, false, QStringLiteral("TForm_ApplicationNotes.Post"));
        }
        return QString();
    }

    // The captured document is reset first, so a print that sends nothing returns an empty
    // document rather than an earlier one.
    ReportDocument printWith(bool businessHeading, bool noteHeading)
    {
        m_form->CheckBox_BusinessHeading()->setChecked(businessHeading);
        m_form->CheckBox_NoteHeading()->setChecked(noteHeading);
        m_fixture->output.received.reset();
        m_form->PrintBtnClick();
        return m_fixture->output.received.value_or(ReportDocument());
    }

    // The expected margins come from the report code and the fixture's unprintable area, the same
    // inputs the printed positions are checked against.
    QMarginsF margins() const { return ReportMarginsFor(ReportCode_ApplicationNotes, ReportFixture::Unprintable); }

    // Matches substrings, so a search for "Hours" also finds any longer text that contains it.
    static std::vector<ReportTextRecord> itemsWithText(const ReportDocument &document, const QString &text)
    {
        std::vector<ReportTextRecord> found;
        for (const ReportTextRecord &record : document.TextItems())
            if (record.text.contains(text))
                found.push_back(record);
        return found;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ReportFixture>();
        InsertBusiness(BusinessRow());
        // Set before the form is built, so the tests can see the form replace it with 400 and
        // restore 4000 when it is destroyed.
        CurrentScreenCode = 4000;
        m_form = std::make_unique<TForm_ApplicationNotes>();
    }
    void cleanup()
    {
        m_form.reset();
        m_fixture.reset();
        // Reset to 0 after each test, so the next `init` sets it again from a known value.
        CurrentScreenCode = 0;
    }

    void opensWithBothHeadingsTickedAndItsOwnCodes()
    {
        QVERIFY(m_form->CheckBox_BusinessHeading()->isChecked());
        QVERIFY(m_form->CheckBox_NoteHeading()->isChecked());
        QCOMPARE(CurrentScreenCode, 400);
        QCOMPARE(CurrentReportCode, 400);
        QVERIFY(notes().Active());
        QVERIFY(notes().CanModify());
        QCOMPARE(notes().FieldByName(QStringLiteral("NOTE_KEY")).DisplayLabel(), QStringLiteral("Note"));
        // The clear button for the debug window is visible only when the trace window is shown.
        QCOMPARE(m_form->Buttons.BitBtn_ClearDebugWindow->isVisibleTo(m_form.get()), TraceWindowShown());
    }

    void closingRestoresTheScreenCodeUnderneath()
    {
        m_form.reset();
        QCOMPARE(CurrentScreenCode, 4000);
        QVERIFY(!notes().Active());
    }

    void blankTitleIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks only") << QStringLiteral("     ");
    }
    void blankTitleIsRefused()
    {
        QFETCH(QString, title);
        QCOMPARE(postedError(title), QStringLiteral("Note cannot be blank"));
        // A refused title leaves no row behind; `CommonEmptyEvaluation` reports 0 here and 1 once
        // a note is stored.
        QCOMPARE(DataModule_PLD->CommonEmptyEvaluation(notes()), 0);
    }

    // The title is 3 blanks, then "Tanning supplier" (16 characters), then `width` x's. Trimmed it
    // is 16 + width long, and cut to the column it is `width` long and still starts with "Tanning
    // supplier". This shows the blanks are dropped before the cut.
    void titleIsStoredTrimmedToItsWidth()
    {
        const int width = ColumnWidth(QStringLiteral("APPLICATION_NOTES"), QStringLiteral("NOTE_KEY"));
        addNote(
            QStringLiteral("   Tanning supplier") + QString(width, QLatin1Char('x')), QStringLiteral("Call Monday"));
        const QVariantList row = DataModule_PLD->ReadFirstRow(QStringLiteral("SELECT NOTE_KEY FROM APPLICATION_NOTES"));
        QCOMPARE(row.size(), 1);
        const QString stored = row.first().toString();
        QCOMPARE(stored.size(), width);
        QVERIFY(stored.startsWith(QStringLiteral("Tanning supplier")));
        // After the post, the dataset field shows the trimmed, cut value, not the text that was
        // typed.
        QCOMPARE(notes().FieldByName(QStringLiteral("NOTE_KEY")).AsString(), stored);
    }

    // The second "Hours" is refused and the first stays the only row.
    void duplicateTitleIsRefused()
    {
        addNote(QStringLiteral("Hours"), QStringLiteral("Nine to five"));
        QCOMPARE(postedError(QStringLiteral("Hours")), QStringLiteral("Duplicate key value"));
        QCOMPARE(DataModule_PLD->CommonEmptyEvaluation(notes()), 1);
    }

    // An insert is left unposted before Close is pressed. Cancel keeps the form open and shows the
    // question; Ok then closes it.
    void closingWithAnUnpostedNoteAsksFirst()
    {
        m_form->show();
        notes().Insert();
        notes().FieldByName(QStringLiteral("NOTE_KEY")).SetAsString(QStringLiteral("Draft"));
        m_fixture->dialogs.planAnswer(DialogService::Answer::Cancel);
        m_form->Buttons.CloseBtn->click();
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_fixture->dialogs.lastText(),
            QStringLiteral("Are you sure you want to close without posting data entry?"));
        m_fixture->dialogs.planAnswer(DialogService::Answer::Ok);
        m_form->Buttons.CloseBtn->click();
        QVERIFY(!m_form->isVisible());
    }

    // Ok posts the pending insert without asking and closes the screen.
    void okPostsThePendingNote()
    {
        m_form->show();
        notes().Insert();
        notes().FieldByName(QStringLiteral("NOTE_KEY")).SetAsString(QStringLiteral("Freezer"));
        m_form->Buttons.BitBtn_Ok->click();
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_fixture->dialogs.shown().isEmpty());
        QCOMPARE(DataModule_PLD->CommonEmptyEvaluation(notes()), 1);
    }

    void printingWithoutNotesWarns()
    {
        const ReportDocument document = printWith(true, true);
        QCOMPARE(m_fixture->dialogs.lastText(), QStringLiteral("No Notes selected for output."));
        QCOMPARE(m_fixture->dialogs.shown().last().kind, DialogService::Kind::Warning);
        // Nothing at all is sent to the output when there are no notes.
        QVERIFY(m_fixture->output.calls.isEmpty());
    }

    // With both boxes cleared, neither the title nor the business name is printed. The text starts
    // at the top-left margin and nothing on page 1 lies above it.
    void printingWithoutHeadingsStartsAtTheTopMargin()
    {
        addNote(QStringLiteral("Hours"), QStringLiteral("Open nine to five"));
        const ReportDocument document = printWith(false, false);
        QCOMPARE(document.pageCount(), 1);
        const std::vector<ReportTextRecord> page = PageTextItems(document, 1);
        QVERIFY(itemsWithText(document, QStringLiteral("Hours")).empty());
        QVERIFY(itemsWithText(document, BusinessRow().name).empty());
        const std::vector<ReportTextRecord> text = itemsWithText(document, QStringLiteral("Open nine to five"));
        QCOMPARE(text.size(), size_t(1));
        QCOMPARE(text.front().y, margins().top());
        QCOMPARE(text.front().left, margins().left());
        for (const ReportTextRecord &record : page)
            QVERIFY2(record.y >= text.front().y, qPrintable(record.text));
    }

    void printingWithBothHeadingsIndentsTheText()
    {
        addNote(QStringLiteral("Hours"), QStringLiteral("Open nine to five"));
        const ReportDocument document = printWith(true, true);
        QVERIFY(!itemsWithText(document, BusinessRow().name).empty());
        const std::vector<ReportTextRecord> title = itemsWithText(document, QStringLiteral("Hours"));
        QCOMPARE(title.size(), size_t(1));
        QCOMPARE(title.front().align, ReportAlign::Center);
        const std::vector<ReportTextRecord> text = itemsWithText(document, QStringLiteral("Open nine to five"));
        QCOMPARE(text.size(), size_t(1));
        // The text must be at least 2 units below the top margin; 1e-9 allows for floating-point
        // rounding. It is also indented 1 unit from the left margin.
        QVERIFY(text.front().y >= margins().top() + 2.0 - 1e-9);
        QVERIFY(text.front().y > title.front().y);
        QCOMPARE(text.front().left, margins().left() + 1.0);
    }

    // With only the note heading, the title takes the top margin and the text is pushed below it,
    // still indented 1 unit, so the two do not overlap.
    void noteHeadingAloneIsNotOverprinted()
    {
        addNote(QStringLiteral("Hours"), QStringLiteral("Open nine to five"));
        const ReportDocument document = printWith(false, true);
        const ReportTextRecord title = itemsWithText(document, QStringLiteral("Hours")).front();
        const ReportTextRecord text = itemsWithText(document, QStringLiteral("Open nine to five")).front();
        QCOMPARE(title.y, margins().top());
        QVERIFY(text.y > title.y);
        QCOMPARE(text.left, margins().left() + 1.0);
    }

    // 300 lines must run past two pages, with every line printed once and in order.
    void longNoteContinuesOverPages()
    {
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("Line %1 of the long note").arg(i);
        addNote(QStringLiteral("Long"), lines.join(QLatin1Char('\n')));
        const ReportDocument document = printWith(true, true);
        QVERIFY(document.pageCount() > 2);
        QStringList printed;
        for (const ReportTextRecord &record : document.TextItems())
            if (record.text.startsWith(QStringLiteral("Line ")))
                printed << record.text;
        QCOMPARE(printed, lines);
        // Every page carries the note's title over its text.
        int titles = 0;
        for (const ReportTextRecord &record : document.TextItems())
            titles += record.text == QStringLiteral("Long");
        // The match is exact, so only the title line counts, and each page carries exactly one
        // title.
        QCOMPARE(titles, document.pageCount());
    }

    // PELIDOR_SCREENSHOT=<file.png> saves a picture of the note pad with two notes.
    void screenshot()
    {
        const QString file = qEnvironmentVariable("PELIDOR_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("PELIDOR_SCREENSHOT not set");
        addNote(QStringLiteral("Shop hours"), QStringLiteral("<p>Open <b>Tuesday to Saturday</b>, nine to five.</p>"));
        addNote(QStringLiteral("Tannery"), QStringLiteral("Ask for Walt; pick-ups on Thursdays."));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QVERIFY(m_form->grab().save(file));
    }

    // The helper is expected to give the widget a custom context menu whose two actions are both
    // enabled.
    void screensGetBothEntriesInOneLine()
    {
        QWidget screen;
        QMenu *menu = AddNotesAndCalendarMenu(&screen);
        QStringList captions;
        for (QAction *action : menu->actions()) {
            QVERIFY(action->isEnabled());
            captions << action->text();
        }
        QCOMPARE(captions, (QStringList {QStringLiteral("Note Pad..."), QStringLiteral("Calendar...")}));
        QCOMPARE(screen.contextMenuPolicy(), Qt::CustomContextMenu);
    }
};

QTEST_MAIN(TestNotePad)
#include "tst_notepad.moc"
