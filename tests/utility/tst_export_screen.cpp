// The Export screen offscreen on a real database: its controls, the remembered choices,
// the browse dialog, "&Begin" writing the same file as the writer with the progress text
// shown meanwhile and reset afterwards, and a folder that does not exist.
#include "ExportTestSupport.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"

#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"
#include "utility/ExportScreen.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace export_test;

// One instance runs every test slot in turn, and `init` and `cleanup` rebuild all four members
// around each slot.
class TestExportScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Holds the shop database the screen exports from, and the trace lines that the trace checks
    // read.
    std::unique_ptr<ShopFixture> m_shop;
    // Holds the output files; each test gets a new folder, which is removed when `cleanup` resets
    // it.
    std::unique_ptr<QTemporaryDir> m_out;
    // Holds the screen under test. Resetting it is how the tests close the screen, so its
    // destruction runs at that point.
    std::unique_ptr<TForm_Export> m_form;

    // Each call builds a new form, so two calls with a `close` between them test what a later use
    // of the screen remembers. The QVERIFY here only ends this helper; the calling test goes on
    // with the failure recorded.
    void open()
    {
        m_form = std::make_unique<TForm_Export>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // Once this runs, `m_form` is null, so only `open` may follow before the form is used again.
    void close() { m_form.reset(); }

    // Matches the caption exactly, including any '&' marker, and returns null when no button
    // matches, so callers must check the result.
    QAbstractButton *typeButton(const QString &caption) const
    {
        for (QRadioButton *button : m_form->RadioGroup_ExportType->findChildren<QRadioButton *>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }

    // A click on the type's round indicator, where a user clicks.
    void clickType(const QString &caption)
    {
        QAbstractButton *button = typeButton(caption);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    void typeFileName(const QString &name)
    {
        // The field is cleared first because key clicks add to whatever text is already there, so
        // each call leaves exactly `name` in the field, typed key by key as a user would.
        m_form->Edit_ExportFileName->clear();
        QTest::keyClicks(m_form->Edit_ExportFileName, name);
    }

    // The edit is expected to show the default name with the platform's native separators, so
    // expected values are converted the same way before comparing.
    static QString defaultName(TExportType type) { return QDir::toNativeSeparators(DefaultExportFileName(type)); }

private Q_SLOTS:
    // Every test gets new scripted dialogs, a new database fixture and a new output folder. The
    // date format and decimal character are fixed so exported dates and numbers do not depend on
    // the machine running the tests.
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shop = std::make_unique<ShopFixture>();
        m_out = std::make_unique<QTemporaryDir>();
        ShortDateFormat = QStringLiteral("mm/dd/yyyy");
        DecimalCharacter = QStringLiteral(".");
    }
    void cleanup()
    {
        // The form is destroyed first, so anything it does on destruction still finds the output
        // folder, the database fixture and the scripted dialogs in place. The rest go in the
        // reverse of the order `init` made them.
        m_form.reset();
        m_out.reset();
        m_shop.reset();
        m_dialogs.reset();
    }

    void controlsAndCaptions()
    {
        // The screen code is set to Customer before opening so the test can see the form replace
        // it with Export and put Customer back when it is destroyed.
        CurrentScreenCode = ScreenCode_Customer;
        open();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Export"));
        QCOMPARE(m_form->size(), QSize(680, 458));
        // Equal minimum and maximum sizes mean the 680 by 458 window cannot be resized.
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(CurrentScreenCode, int(ScreenCode_Export));
        QCOMPARE(Form_Export, m_form.get());
        QCOMPARE(m_form->RadioGroup_ExportType->title(), QStringLiteral("Export Type"));
        QVERIFY(typeButton(QStringLiteral("Customer"))->isChecked());
        QVERIFY(typeButton(QStringLiteral("Expense")) && typeButton(QStringLiteral("Income")));
        QCOMPARE(m_form->BitBtn_Begin->text(), QStringLiteral("&Begin"));
        QCOMPARE(m_form->BitBtn_Begin->toolTip(), QStringLiteral("Start export process"));
        QVERIFY(m_form->Buttons.BitBtn_Ok->isHidden());
        QCOMPARE(m_form->Buttons.CloseBtn->text(), QStringLiteral("Close"));
        QCOMPARE(m_form->Buttons.CloseBtn->toolTip(), QStringLiteral("Close this screen"));
        QCOMPARE(m_form->Buttons.HelpBtn->toolTip(), QStringLiteral("Help for this screen"));
        QCOMPARE(m_form->property("helpContext").toInt(), 1100);
        QCOMPARE(m_form->Buttons.HelpBtn->property("helpContext").toInt(), 1100);
        QCOMPARE(m_form->CheckBox_KeepCommas->text(), QStringLiteral("Keep commas (quoted fields)"));
        QVERIFY(!m_form->CheckBox_KeepCommas->isChecked());
        QVERIFY(m_form->Label1->text().isEmpty());
        QVERIFY(m_form->qivStatus1);
        // First use: the default name of the first type.
        QCOMPARE(m_form->Edit_ExportFileName->text(), defaultName(TExportType::Customer));
        close();
        QCOMPARE(Form_Export, nullptr);
        QCOMPARE(CurrentScreenCode, int(ScreenCode_Customer));
    }

    // A name typed before a type is clicked is expected to be replaced by that type's default
    // name, not kept.
    void choosingATypeReplacesTheTypedName()
    {
        open();
        typeFileName(QStringLiteral("/somewhere/mine.csv"));
        clickType(QStringLiteral("Expense"));
        QCOMPARE(m_form->ExportType(), TExportType::Expense);
        QCOMPARE(m_form->Edit_ExportFileName->text(), defaultName(TExportType::Expense));
    }

    // The type, file name and Keep commas box are expected to survive destroying one form and
    // building another.
    void choicesAreRememberedBetweenUses()
    {
        open();
        clickType(QStringLiteral("Income"));
        typeFileName(m_out->filePath(QStringLiteral("kept.csv")));
        m_form->CheckBox_KeepCommas->setChecked(true);
        close();
        open();
        QCOMPARE(m_form->ExportType(), TExportType::Income);
        QCOMPARE(m_form->Edit_ExportFileName->text(), m_out->filePath(QStringLiteral("kept.csv")));
        QVERIFY(m_form->CheckBox_KeepCommas->isChecked());
        // A remembered empty name is filled with the remembered type's default.
        m_form->Edit_ExportFileName->clear();
        // Closing with the field empty makes the empty name the one that is remembered.
        close();
        open();
        QCOMPARE(m_form->ExportType(), TExportType::Income);
        QCOMPARE(m_form->Edit_ExportFileName->text(), defaultName(TExportType::Income));
    }

    // `chosen` is what the scripted browse dialog returns, and a null string stands for Cancel.
    // `shown` is what the edit must hold afterwards.
    void browseDialogPutsTheChosenName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        // An upper-case ".CSV" already counts as an extension, so nothing is appended to it.
        QTest::newRow("with extension") << QStringLiteral("/data/month.CSV") << QStringLiteral("/data/month.CSV");
        // A name without an extension gets ".csv" added, so "/data/month" becomes
        // "/data/month.csv".
        QTest::newRow("default extension") << QStringLiteral("/data/month") << QStringLiteral("/data/month.csv");
        // A cancelled dialog leaves the typed name as it was.
        QTest::newRow("cancelled") << QString() << QStringLiteral("/data/typed.csv");
    }
    void browseDialogPutsTheChosenName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        open();
        typeFileName(QStringLiteral("/data/typed.csv"));
        // The dialog record starts afresh, so the count of 1 below covers only the browse dialog.
        m_dialogs->clear();
        m_dialogs->planPath(chosen);
        QTest::mouseClick(m_form->SpeedButton1, Qt::LeftButton);
        QCOMPARE(m_dialogs->shown().size(), 1);
        // The dialog is identified by its title, so this check depends on the title's exact text.
        QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("Export File Name..."));
        QCOMPARE(m_form->Edit_ExportFileName->text(), shown);
    }

    // Builds six rows, one plain and one quoted for each of the three types, with names such as
    // "Income quoted".
    void beginWritesTheFileAndResets_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("keepCommas");
        for (const char *type : {"Customer", "Expense", "Income"}) {
            QTest::newRow(type) << QString::fromLatin1(type) << false;
            QTest::newRow(qPrintable(QString::fromLatin1(type) + QStringLiteral(" quoted")))
                << QString::fromLatin1(type) << true;
        }
    }
    void beginWritesTheFileAndResets()
    {
        QFETCH(QString, type);
        QFETCH(bool, keepCommas);
        // Puts rows into the shop, so each export type has data to write.
        InsertSmallShop();
        open();
        clickType(type);
        QCOMPARE(typeButton(type)->isChecked(), true);
        const QString file = m_out->filePath(QStringLiteral("screen.csv"));
        typeFileName(QStringLiteral("  ") + file + QStringLiteral("  ")); // blanks around are dropped
        m_form->CheckBox_KeepCommas->setChecked(keepCommas);
        QString labelMeanwhile;
        bool beginEnabledMeanwhile = true;
        // A zero timer fires only when an event loop runs. It can only see the in-progress label
        // and the disabled button if Begin's handler processes events while it writes. If it never
        // fires, `labelMeanwhile` stays empty and the flag stays true, so both checks below fail.
        QTimer::singleShot(0, this, [&] {
            labelMeanwhile = m_form->Label1->text();
            beginEnabledMeanwhile = m_form->BitBtn_Begin->isEnabled();
        });
        // The trace is emptied here, so the counts at the end cover only the Begin click.
        m_shop->clearTrace();
        QTest::mouseClick(m_form->BitBtn_Begin, Qt::LeftButton);

        QCOMPARE(labelMeanwhile, QStringLiteral("Please wait for information to be written to the export file..."));
        QVERIFY(!beginEnabledMeanwhile);
        QVERIFY(m_form->Label1->text().isEmpty());
        QVERIFY(m_form->BitBtn_Begin->isEnabled());
        QVERIFY(m_form->isVisible()); // Begin leaves the screen open
        QCOMPARE(m_dialogs->texts(), QStringList()); // no message on success
        // The reference file is written by calling the writer directly, with the type the form
        // reports and the field style matching the check box. Equal bytes show the screen produced
        // the same output, including with the blanks trimmed from the name.
        const QString reference = m_out->filePath(QStringLiteral("reference.csv"));
        WriteExportFile(m_shop->db->db(), m_form->ExportType(), reference,
            keepCommas ? TExportFields::Quoted : TExportFields::Plain);
        QCOMPARE(FileBytes(file), FileBytes(reference));
        // Exactly two lines are expected for each routine, so an extra or missing trace entry
        // fails the test.
        const QStringList trace = m_shop->traceLines().filter(QStringLiteral("TForm_Export."));
        QVERIFY2(
            trace.filter(QStringLiteral("TForm_Export.BitBtn_BeginClick")).size() == 2, qPrintable(trace.join('\n')));
        QVERIFY2(trace.filter(QStringLiteral("TForm_Export.CSV")).size() == 2, qPrintable(trace.join('\n')));
    }

    // The file name points into a folder under the temporary directory that is never created.
    void missingFolderShowsTheHandlersMessage()
    {
        open();
        const QString file = m_out->filePath(QStringLiteral("no such folder/out.csv"));
        typeFileName(file);
        QTest::mouseClick(m_form->BitBtn_Begin, Qt::LeftButton);
        QStringList errors;
        // Only boxes of the Error kind are collected, so any other dialogs do not affect the
        // count.
        for (const ScriptedDialogs::Shown &box : m_dialogs->shown())
            if (box.kind == DialogService::Kind::Error)
                errors << box.text;
        QCOMPARE(errors.size(), 1);
        // The trace window is shown: the box names the routine that failed.
        QVERIFY2(errors.first().startsWith(QStringLiteral("TForm_Export.CSV\n")), qPrintable(errors.first()));
        // The message must name both the full file path and its absolute parent folder.
        QVERIFY2(errors.first().contains(QStringLiteral(
                     "Cannot create file \"%1\": the folder \"%2\" does not exist. No such file or directory")
                                             .arg(file, QFileInfo(file).absolutePath())),
            qPrintable(errors.first()));
        // No partial file is expected, and after the failure the button and label must be back in
        // their idle state.
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(m_form->BitBtn_Begin->isEnabled());
        QVERIFY(m_form->Label1->text().isEmpty());
    }

    // A name made only of blanks is expected to do nothing: no dialog appears and the idle state
    // is unchanged.
    void blankFileNameWritesNothing()
    {
        open();
        typeFileName(QStringLiteral("   "));
        QTest::mouseClick(m_form->BitBtn_Begin, Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(), QStringList());
        QVERIFY(m_form->BitBtn_Begin->isEnabled());
        QVERIFY(m_form->Label1->text().isEmpty());
    }

    void routinesAreTracedByName()
    {
        m_shop->clearTrace();
        open();
        clickType(QStringLiteral("Income"));
        // A planned null path makes the browse dialog cancel, so the click returns at once and the
        // name is not changed.
        m_dialogs->planPath(QString());
        QTest::mouseClick(m_form->SpeedButton1, Qt::LeftButton);
        // The form is destroyed before the trace is read, so FormDestroy is already in it.
        close();
        const QString trace = m_shop->traceLines().join(QLatin1Char('\n'));
        for (const char *routine :
            {"TForm_Export.FormCreate", "TForm_Export.FormActivate", "TForm_Export.RadioGroup_ExportTypeClick",
                "TForm_Export.SpeedButton1Click", "TForm_Export.FormDestroy"})
            QVERIFY2(trace.contains(QString::fromLatin1(routine)), routine);
    }
};

QTEST_MAIN(TestExportScreen)
#include "tst_export_screen.moc"
