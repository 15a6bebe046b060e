/*
 * Tests the dialog that edits one project user field value. The name decides the editor: a date
 * picker when the name holds "date" in any case, else a plain line edit. The stored text is read
 * with the global ShortDateFormat, and OK gives back a text while Close or Escape gives none.
 * Every test opens the dialog through open, which waits for it to become the active window so
 * typed keys reach the editor. Messages the dialog would show are recorded by ScriptedDialogs, and
 * the tests check them.
 */
#include "ScriptedDialogs.h"
#include "platform/DBDateTimePicker.h"
#include "records/ProjectUserFieldDlg.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestProjectUserFieldDlg : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void editorFollowsTheFieldName_data();
    void editorFollowsTheFieldName();
    void pickerShowsTheStoredDate_data();
    void pickerShowsTheStoredDate();
    void okGivesTheValue_data();
    void okGivesTheValue();
    void aTypedNonDateIsRefused();
    void closeGivesNoResult_data();
    void closeGivesNoResult();

private:
    static std::unique_ptr<TForm_ProjectUserFieldDlg> open(const QString &name, const QString &value);

    // One recorder serves every test; cleanup clears it so each test sees only its own messages.
    ScriptedDialogs m_dialogs;
};

void TestProjectUserFieldDlg::cleanup()
{
    // Data rows change this program-wide format, so it is put back to month-first after each test.
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    m_dialogs.clear();
}

// Opened the way the project screen opens it: the field's name decides the editor.
std::unique_ptr<TForm_ProjectUserFieldDlg> TestProjectUserFieldDlg::open(const QString &name, const QString &value)
{
    auto dialog
        = std::make_unique<TForm_ProjectUserFieldDlg>(name, value, TForm_ProjectUserFieldDlg::IsDateUserField(name));
    dialog->show();
    // Only warns; a dialog that is not active may not receive the keystrokes the tests send.
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("the dialog did not become the active window");
    return dialog;
}

void TestProjectUserFieldDlg::editorFollowsTheFieldName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dateField");
    QTest::newRow("capitals") << "DATE MOUNTED" << true;
    QTest::newRow("mixed case") << "Tannery Date" << true;
    // The word may sit inside another word, as in "updated", but "Dat e" with a space does not
    // match.
    QTest::newRow("lower case inside a word") << "updated" << true;
    QTest::newRow("no date") << "Hide tag" << false;
    QTest::newRow("split word") << "Dat e" << false;
}

void TestProjectUserFieldDlg::editorFollowsTheFieldName()
{
    QFETCH(QString, name);
    QFETCH(bool, dateField);
    QCOMPARE(TForm_ProjectUserFieldDlg::IsDateUserField(name), dateField);

    auto dialog = open(name, QStringLiteral("x"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Project User Field Value"));
    QCOMPARE(dialog->property("helpContext").toInt(), 1100);
    QCOMPARE(dialog->Label1->text(), name);
    // Exactly one editor is created; the other pointer stays null, which the next check proves.
    QWidget *editor = dateField ? static_cast<QWidget *>(dialog->DateTimePicker1) : dialog->Edit1;
    QVERIFY(editor);
    QVERIFY(!(dateField ? static_cast<QWidget *>(dialog->Edit1) : dialog->DateTimePicker1));
    if (!dateField)
        QCOMPARE(dialog->Edit1->text(), QStringLiteral("x"));
    else
        QVERIFY(!dialog->DateTimePicker1->ShowTime());

    // The name stands 96 pixels from the top, above its editor, both centred.
    QCOMPARE(dialog->Label1->mapTo(dialog.get(), QPoint(0, 0)).y(), 96);
    const QRect editorRect(editor->mapTo(dialog.get(), QPoint(0, 0)), editor->size());
    QVERIFY(editorRect.top() > 96);
    // Centred means the editor's centre lies within one pixel of the dialog's centre.
    QVERIFY(qAbs(editorRect.center().x() - dialog->rect().center().x()) <= 1);
    QVERIFY(dialog->OKBtn->isDefault());
}

void TestProjectUserFieldDlg::pickerShowsTheStoredDate_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDate>("shown");
    // Text that cannot be read as a date in the current format shows today instead.
    const QDate today = ProgramToday();
    QTest::newRow("month first") << "mm/dd/yyyy"
                                 << "03/07/2024" << QDate(2024, 3, 7);
    // The same "03/07/2024" reads as 7 March month-first and as 3 July day-first.
    QTest::newRow("day first") << "dd/mm/yyyy"
                               << "03/07/2024" << QDate(2024, 7, 3);
    // Two-digit years wrap at 50: 49 becomes 2049 and 50 becomes 1950.
    QTest::newRow("two-digit year before the window") << "mm/dd/yyyy"
                                                      << "3/7/49" << QDate(2049, 3, 7);
    QTest::newRow("two-digit year at the window") << "mm/dd/yyyy"
                                                  << "3/7/50" << QDate(1950, 3, 7);
    QTest::newRow("empty") << "mm/dd/yyyy"
                           << "" << today;
    QTest::newRow("words") << "mm/dd/yyyy"
                           << "next spring" << today;
    QTest::newRow("no such day") << "mm/dd/yyyy"
                                 << "02/30/2024" << today;
    // Read month-first, 24 is no month, so the picker falls back to today.
    QTest::newRow("other order") << "mm/dd/yyyy"
                                 << "24/03/2024" << today;
}

void TestProjectUserFieldDlg::pickerShowsTheStoredDate()
{
    QFETCH(QString, format);
    QFETCH(QString, value);
    QFETCH(QDate, shown);
    ShortDateFormat = format;
    auto dialog = open(QStringLiteral("Date In"), value);
    QCOMPARE(dialog->DateTimePicker1->Date(), shown);
}

void TestProjectUserFieldDlg::okGivesTheValue_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // The typed "3/7/24" comes back with padded day and month and a four-digit year, in the
    // current format: "03/07/2024".
    QTest::newRow("date, short year") << "mm/dd/yyyy"
                                      << "Date In"
                                      << "3/7/24"
                                      << "03/07/2024";
    QTest::newRow("date, day first") << "dd/mm/yyyy"
                                     << "Date In"
                                     << "7/3/24"
                                     << "07/03/2024";
    QTest::newRow("date cleared") << "mm/dd/yyyy"
                                  << "Date In"
                                  << ""
                                  << "";
    // A date field holding only blanks gives an empty result, not an error.
    QTest::newRow("date blanks only") << "mm/dd/yyyy"
                                      << "Date In"
                                      << "   "
                                      << "";
    // Plain text comes back exactly as typed, trailing space included.
    QTest::newRow("text") << "mm/dd/yyyy"
                          << "Hide tag"
                          << "Tag 4471 "
                          << "Tag 4471 ";
    QTest::newRow("text cleared") << "mm/dd/yyyy"
                                  << "Hide tag"
                                  << ""
                                  << "";
}

void TestProjectUserFieldDlg::okGivesTheValue()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    ShortDateFormat = format;
    // The stored "01/01/2000" is cleared before typing, so only the typed text counts.
    auto dialog = open(name, QStringLiteral("01/01/2000"));
    // The picker is typed into as a QLineEdit, like the plain editor.
    QLineEdit *editor = dialog->DateField() ? static_cast<QLineEdit *>(dialog->DateTimePicker1) : dialog->Edit1;
    editor->clear();
    QTest::keyClicks(editor, typed);
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);

    // No message may appear; on failure the recorded texts are printed.
    QVERIFY2(m_dialogs.shown().isEmpty(), qPrintable(m_dialogs.texts().join(u'|')));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(dialog->Result().has_value());
    QCOMPARE(*dialog->Result(), result);
}

void TestProjectUserFieldDlg::aTypedNonDateIsRefused()
{
    // "13/45/2024" has no month 13 and no day 45, so OK must refuse it with one message, return
    // focus to the picker, keep the dialog open and give no result.
    auto dialog = open(QStringLiteral("Date Out"), QStringLiteral("03/07/2024"));
    dialog->DateTimePicker1->clear();
    QTest::keyClicks(dialog->DateTimePicker1, QStringLiteral("13/45/2024"));
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    QCoreApplication::processEvents(); // a second complaint from the picker would show now

    QCOMPARE(m_dialogs.texts(), QStringList {QStringLiteral("13/45/2024 is not a valid date.")});
    QCOMPARE(dialog->focusWidget(), dialog->DateTimePicker1);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->Result().has_value());
}

void TestProjectUserFieldDlg::closeGivesNoResult_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("escape");
    QTest::newRow("date, Close") << "Date In" << false;
    QTest::newRow("date, Escape") << "Date In" << true;
    QTest::newRow("text, Close") << "Hide tag" << false;
    QTest::newRow("text, Escape") << "Hide tag" << true;
}

void TestProjectUserFieldDlg::closeGivesNoResult()
{
    QFETCH(QString, name);
    QFETCH(bool, escape);
    auto dialog = open(name, QStringLiteral("03/07/2024"));
    QLineEdit *editor = dialog->DateField() ? static_cast<QLineEdit *>(dialog->DateTimePicker1) : dialog->Edit1;
    // Typing "9" changes the value first, to show that closing discards an edit without asking.
    QTest::keyClicks(editor, QStringLiteral("9"));
    if (escape)
        QTest::keyClick(editor, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->CloseBtn, Qt::LeftButton);
    // Lets any queued message appear before the check that none was shown.
    QCoreApplication::processEvents();
    QVERIFY2(m_dialogs.shown().isEmpty(), qPrintable(m_dialogs.texts().join(u'|')));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->Result().has_value());
}

QTEST_MAIN(TestProjectUserFieldDlg)
#include "tst_project_user_field_dlg.moc"
