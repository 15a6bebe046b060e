/*
 * Drives the window report output through its setup dialog, preview, printing and PDF writing, and
 * checks the state each path leaves in the global ReportOutputState. Each test that opens a modal
 * first arms WhenModalShows, then calls the method whose exec() blocks; the scripted action runs
 * from the event loop and must close the window, or the call never returns. init gives every test
 * a fresh temporary home as ProgramPath, a ScriptedDialogs that records message boxes, and a
 * PrinterAccess whose lambdas read m_printers and return the shared RecordingPrintSink. Because of
 * that, a test can empty the printer list or read the recorded jobs after the call.
 */
#include "reports/PrintNormalSetup.h"
#include "reports/ReportState.h"
#include "reports/WindowReportOutput.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportSample.h"
#include "reports/Preview.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include "ScriptedDialogs.h"
#include "data/SafeFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Registers the destination enum with the meta-type system so that destinationSetsState_data can
// use it as a typed QTest column.
Q_DECLARE_METATYPE(ReportSetupChoice::Destination)

namespace {

// Acts on the modal window as soon as it shows: exec() holds the test until it closes.
void WhenModalShows(const std::function<void(QWidget *)> &act)
{
    // The timer has no parent and lives on the heap because the helper returns before the modal
    // exists. The timer polls every 10 ms until a modal appears, then removes itself with
    // deleteLater.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stops before acting so that a nested event loop started inside act, such as one from a
        // click that opens another window, cannot run this slot a second time.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Runs pdftotext with -layout and "-" as the output, so the text arrives on standard output, and
// returns it decoded as UTF-8. It waits at most 30 seconds; on a timeout or failure it returns
// whatever was read, which may be empty.
QString PdfText(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Clicks on the button's circle: a radio button stretched by its layout ignores clicks
// on its empty right-hand part.
void ClickRadio(QRadioButton *radio)
{
    // At x = 6 px the click lands on the indicator at the left; y is the vertical middle of the
    // button.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

} // namespace

// Each private slot is one QtTest case. init and cleanup wrap every case, so no printer list, sink
// or output object carries over between them.
class TestPrintSetup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cancelLeavesStateZero();
    void destinationSetsState_data();
    void destinationSetsState();
    void optionsGoToTheChoice_data();
    void optionsGoToTheChoice();
    void fileNameOnlyForFile();
    void printerNameAndSetupButton();
    void clearDebugButtonOnlyWithTraceWindow();
    void previewOnlyLeavesStateZero();
    void fullPrintFromPreviewSetsStateOne();
    void printSendsEveryPageWithTheChoice();
    void printWithoutPrinterAborts();
    void refusedJobLeavesStateFromPreview();
    void unwritableFileShowsError();
    void fullDiskKeepsTheEarlierFileWhole();
    void fileHoldsTheDocumentText();
    void outputAccessorInstallsAndRestores();

private:
    ReportDocument sample(int pages);
    ReportSetupChoice runSetup(const std::function<void(TForm_PrintNormalSetup &)> &fill);

    // Owns the temporary folder that serves as the program's home; the folder and everything
    // written into it are removed in cleanup.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<RecordingPrintSink> m_sink;
    // The printer list is read at call time through installedPrinters, so clearing it partway
    // through a test makes the output and the form see no printers from then on.
    QStringList m_printers;
    PrinterAccess m_access;
    std::unique_ptr<WindowReportOutput> m_output;
};

void TestPrintSetup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    ProgramPath = m_home->path() + QLatin1Char('/');
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_sink = std::make_shared<RecordingPrintSink>();
    m_printers = {QStringLiteral("Shop Laser")};
    m_access.installedPrinters = [this] { return m_printers; };
    // Every job opens on the same sink whatever the choice holds, so tests can inspect
    // m_sink->jobs after the call.
    m_access.openSink = [this](const ReportSetupChoice &) { return m_sink; };
    m_output = std::make_unique<WindowReportOutput>(m_access);
    // This is a process-wide global that outlives each test, so it goes back to 0 here before
    // every case.
    ReportOutputState = 0;
}

void TestPrintSetup::cleanup()
{
    // Destroys the output first, then the scripted dialogs, and removes the temporary home last.
    m_output.reset();
    m_dialogs.reset();
    m_home.reset();
}

ReportDocument TestPrintSetup::sample(int pages)
{
    ReportEngine engine;
    return BuildTabularSample(engine, pages);
}

// Arms the modal hook, then calls Setup, which blocks in the form's exec(); fill must press OK or
// Cancel for Setup to return. A failing QVERIFY inside the lambda only leaves the lambda. The
// failure is still recorded, but the form stays open.
ReportSetupChoice TestPrintSetup::runSetup(const std::function<void(TForm_PrintNormalSetup &)> &fill)
{
    WhenModalShows([fill](QWidget *modal) {
        auto *form = qobject_cast<TForm_PrintNormalSetup *>(modal);
        QVERIFY(form);
        fill(*form);
    });
    return m_output->Setup(QStringLiteral("PLD Report"));
}

// The state starts at 3 and is read while the dialog is up, which shows that Setup clears it to 0
// before showing the form. Checking the printer radio and then cancelling must leave it at 0,
// because the choice counts only on OK.
void TestPrintSetup::cancelLeavesStateZero()
{
    ReportOutputState = 3; // from an earlier run
    int stateWhileShown = -1;
    const ReportSetupChoice choice = runSetup([&](TForm_PrintNormalSetup &form) {
        stateWhileShown = ReportOutputState;
        QCOMPARE(form.windowTitle(), QStringLiteral("Report Setup"));
        form.printerButton()->setChecked(true);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    QCOMPARE(stateWhileShown, 0);
    QVERIFY(!choice.accepted);
    QCOMPARE(ReportOutputState, 0);
}

// Each row names the radio to click, the destination and state expected after OK (preview 0,
// printer 2, file 3), and the file name to type. Only the file row types a name.
void TestPrintSetup::destinationSetsState_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<ReportSetupChoice::Destination>("destination");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("preview") << "preview" << ReportSetupChoice::Preview << 0 << QString();
    QTest::newRow("printer") << "printer" << ReportSetupChoice::Printer << 2 << QString();
    QTest::newRow("file") << "file" << ReportSetupChoice::File << 3 << QStringLiteral("/tmp/out.pdf");
}

void TestPrintSetup::destinationSetsState()
{
    QFETCH(QString, button);
    QFETCH(ReportSetupChoice::Destination, destination);
    QFETCH(int, state);
    QFETCH(QString, fileName);
    // A starting value of 1 differs from every expected state, so each row proves Setup overwrites
    // it.
    ReportOutputState = 1;
    const ReportSetupChoice choice = runSetup([&](TForm_PrintNormalSetup &form) {
        QVERIFY(form.previewButton()->isChecked()); // the default
        // Any button name other than printer or file falls through to the preview radio.
        QRadioButton *radio = button == QLatin1String("printer") ? form.printerButton()
            : button == QLatin1String("file")                    ? form.fileButton()
                                                                 : form.previewButton();
        ClickRadio(radio);
        // keyClicks types one character at a time into the edit. choice.fileName must then equal
        // the typed text, or stay empty for the rows that type nothing.
        if (!fileName.isEmpty())
            QTest::keyClicks(form.fileNameEdit(), fileName);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    QVERIFY(choice.accepted);
    QCOMPARE(choice.destination, destination);
    QCOMPARE(choice.fileName, fileName);
    QCOMPARE(ReportOutputState, state);
}

// Copies are parsed from the edit text: " 2 " still reads as 2 despite the spaces, while text that
// is not a number and a value of 0 both fall back to one copy.
void TestPrintSetup::optionsGoToTheChoice_data()
{
    QTest::addColumn<QString>("copiesText");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("duplex");
    QTest::newRow("three collated") << QStringLiteral("3") << 3 << true << false;
    QTest::newRow("duplex") << QStringLiteral(" 2 ") << 2 << false << true;
    QTest::newRow("not a number keeps one") << QStringLiteral("two") << 1 << false << false;
    QTest::newRow("zero keeps one") << QStringLiteral("0") << 1 << false << false;
}

void TestPrintSetup::optionsGoToTheChoice()
{
    QFETCH(QString, copiesText);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, duplex);
    const ReportSetupChoice choice = runSetup([&](TForm_PrintNormalSetup &form) {
        QCOMPARE(form.copiesEdit()->text(), QStringLiteral("1"));
        form.copiesEdit()->setText(copiesText);
        form.collateBox()->setChecked(collate);
        form.duplexBox()->setChecked(duplex);
        ClickRadio(form.printerButton());
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    QCOMPARE(choice.copies, copies);
    QCOMPARE(choice.collate, collate);
    QCOMPARE(choice.duplex, duplex);
}

void TestPrintSetup::fileNameOnlyForFile()
{
    // The form is built directly instead of through Setup, and shown without exec(), so the test
    // keeps control and can click its widgets one after another.
    QPrinter printer;
    TForm_PrintNormalSetup form(m_access, printer);
    form.show();
    QVERIFY(!form.fileNameEdit()->isEnabled());
    QVERIFY(!form.browseButton()->isEnabled());
    ClickRadio(form.fileButton());
    QVERIFY(form.fileNameEdit()->isEnabled());
    QVERIFY(form.browseButton()->isEnabled());
    // Queues the path the scripted file dialog returns, so pressing Browse fills the edit with it.
    m_dialogs->planPath(QStringLiteral("/tmp/chosen.pdf"));
    QTest::mouseClick(form.browseButton(), Qt::LeftButton);
    QCOMPARE(form.fileNameEdit()->text(), QStringLiteral("/tmp/chosen.pdf"));
    ClickRadio(form.printerButton());
    QVERIFY(!form.fileNameEdit()->isEnabled());
    QVERIFY(!form.browseButton()->isEnabled());
}

void TestPrintSetup::printerNameAndSetupButton()
{
    // The block scope destroys the first form before the printer list changes.
    QPrinter printer;
    {
        TForm_PrintNormalSetup form(m_access, printer);
        QVERIFY(form.setupButton()->isEnabled());
        QVERIFY(!form.printerNameLabel()->text().isEmpty());
    }
    // With no installed printers, the label shows "(none)" even though the QPrinter carries a
    // name. The label follows installedPrinters rather than the printer object.
    m_printers.clear();
    printer.setPrinterName(QStringLiteral("Shop Laser"));
    TForm_PrintNormalSetup form(m_access, printer);
    QCOMPARE(form.printerNameLabel()->text(), QStringLiteral("(none)"));
    QVERIFY(!form.setupButton()->isEnabled());
}

void TestPrintSetup::clearDebugButtonOnlyWithTraceWindow()
{
    // The button is looked up by caption because the form is expected to add it only when a debug
    // module is attached.
    const QString caption = QStringLiteral("Clear Debug Window");
    auto clearButton = [&](const TForm_PrintNormalSetup &form) -> QPushButton * {
        for (QPushButton *button : form.findChildren<QPushButton *>())
            if (button->text() == caption)
                return button;
        return nullptr;
    };
    QPrinter printer;
    {
        TForm_PrintNormalSetup form(m_access, printer);
        QVERIFY(!clearButton(form));
    }
    TDataModule_Debug debug({QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = &debug;
    // The guard detaches the global debug module even if a QVERIFY returns early, so later tests
    // do not see a module that has been destroyed.
    const auto detach = qScopeGuard([] { DataModule_Debug = nullptr; });
    TForm_PrintNormalSetup form(m_access, printer);
    form.show();
    QPushButton *clear = clearButton(form);
    QVERIFY(clear);
    // The box must already hold lines before the click, so its emptiness afterwards shows that the
    // click cleared it.
    QVERIFY(!debug.qivDebugBox1()->Lines().isEmpty());
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(debug.qivDebugBox1()->Lines().isEmpty());
}

void TestPrintSetup::previewOnlyLeavesStateZero()
{
    // OK with the default preview radio leaves the state at 0, as destinationSetsState shows. The
    // preview is then opened and closed without printing.
    runSetup([](TForm_PrintNormalSetup &form) { QTest::mouseClick(form.okButton(), Qt::LeftButton); });
    QString title;
    WhenModalShows([&](QWidget *modal) {
        auto *preview = qobject_cast<TForm_Preview *>(modal);
        QVERIFY(preview);
        title = preview->windowTitle();
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    });
    m_output->Preview(sample(2), QStringLiteral("PLD Report"));
    QCOMPARE(title, QStringLiteral("Report Preview"));
    QCOMPARE(ReportOutputState, 0);
    QVERIFY(m_sink->jobs.empty());
}

// The two copies set in Setup reach the job started from the preview's Print button, together with
// the title passed to Preview and both pages. The state becomes 1, and an information box reports
// the job.
void TestPrintSetup::fullPrintFromPreviewSetsStateOne()
{
    runSetup([](TForm_PrintNormalSetup &form) {
        form.copiesEdit()->setText(QStringLiteral("2"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    WhenModalShows([](QWidget *modal) {
        auto *preview = qobject_cast<TForm_Preview *>(modal);
        QVERIFY(preview);
        QTest::mouseClick(preview->printButton(), Qt::LeftButton);
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    });
    m_output->Preview(sample(2), QStringLiteral("PLD Customer List Report"));
    QCOMPARE(ReportOutputState, 1);
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("Document sent to printer.")});
    QCOMPARE(m_sink->jobs.size(), size_t(1));
    QCOMPARE(m_sink->jobs.front().title, QStringLiteral("PLD Customer List Report"));
    QCOMPARE(m_sink->jobs.front().copies, 2);
    QCOMPARE(m_sink->jobs.front().pages.size(), size_t(2));
}

// Print with a choice built by hand shows no box at all. It produces one job carrying the given
// copies and title, and the sink records that job as ended.
void TestPrintSetup::printSendsEveryPageWithTheChoice()
{
    ReportSetupChoice choice;
    choice.accepted = true;
    choice.destination = ReportSetupChoice::Printer;
    choice.copies = 3;
    m_output->Print(sample(2), choice, QStringLiteral("PLD Vendor List Report"));
    QVERIFY(m_dialogs->shown().isEmpty());
    QCOMPARE(m_sink->jobs.size(), size_t(1));
    QCOMPARE(m_sink->jobs.front().title, QStringLiteral("PLD Vendor List Report"));
    QCOMPARE(m_sink->jobs.front().copies, 3);
    QCOMPARE(m_sink->jobs.front().pages.size(), size_t(2));
    QVERIFY(m_sink->jobs.front().ended);
}

void TestPrintSetup::printWithoutPrinterAborts()
{
    // An empty printer list makes Print stop before opening the sink: one error box, no job.
    m_printers.clear();
    m_output->Print(sample(1), ReportSetupChoice(), QStringLiteral("PLD Report"));
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("No printers are defined, aborting print job.")});
    QCOMPARE(m_dialogs->shown().front().kind, DialogService::Kind::Error);
    QVERIFY(m_sink->jobs.empty());
}

void TestPrintSetup::refusedJobLeavesStateFromPreview()
{
    // When the sink refuses, the preview's print leaves the state at 0 instead of the 1 set after
    // a successful job, and a box says so.
    m_sink->refuseJobs = true;
    WhenModalShows([](QWidget *modal) {
        auto *preview = qobject_cast<TForm_Preview *>(modal);
        QVERIFY(preview);
        QTest::mouseClick(preview->printButton(), Qt::LeftButton);
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    });
    m_output->Preview(sample(1), QStringLiteral("PLD Report"));
    QCOMPARE(ReportOutputState, 0);
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("The printer did not accept the print job.")});
}

void TestPrintSetup::unwritableFileShowsError()
{
    // The folder inside the temporary home does not exist, so no file can be created. Exactly one
    // error box appears, and its text names the path.
    const QString fileName = m_home->filePath(QStringLiteral("no such folder/report.pdf"));
    m_output->WriteFile(sample(1), fileName);
    QVERIFY(!QFile::exists(fileName));
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown().front().kind, DialogService::Kind::Error);
    QVERIFY(m_dialogs->lastText().contains(fileName));
}

// The PDF goes through the safe save: a disk that fills up half way leaves the earlier
// file as it was, no half file beside it, and the box says why.
void TestPrintSetup::fullDiskKeepsTheEarlierFileWhole()
{
    // Writes a good one-page file first, then sets a fault at half that file's byte size with
    // ENOSPC while a three-page document is written to the same name.
    const QString folder = m_home->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString fileName = folder + QStringLiteral("/report.pdf");
    m_output->WriteFile(sample(1), fileName);
    QFile first(fileName);
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray earlier = first.readAll();
    first.close();
    SetSaveFaults({earlier.size() / 2, QString(), ENOSPC});
    m_output->WriteFile(sample(3), fileName);
    // The fault is cleared right after the write so no later write in the process sees it.
    ClearSaveFaults();
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), earlier);
    // Listing hidden files too shows that no temporary or partial file is left next to the report.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("report.pdf")});
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY2(m_dialogs->lastText().contains(QStringLiteral("the disk is full")), qPrintable(m_dialogs->lastText()));
}

void TestPrintSetup::fileHoldsTheDocumentText()
{
    // The check needs the external pdftotext tool, so the test is skipped rather than failed where
    // it is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const ReportSetupChoice choice = runSetup([](TForm_PrintNormalSetup &form) {
        ClickRadio(form.fileButton());
        form.fileNameEdit()->setText(QStringLiteral("report.pdf"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    QCOMPARE(ReportOutputState, 3);
    // The form was given a relative name, so choice.fileName is joined to the temporary home
    // before writing.
    const QString fileName = m_home->filePath(choice.fileName);
    m_output->WriteFile(sample(2), fileName);
    QVERIFY(m_dialogs->shown().isEmpty());
    const QString text = PdfText(fileName);
    // The sample's title prints once per page, so a two-page document yields a count of 2.
    QCOMPARE(text.count(QStringLiteral("Tabular Sample")), 2);
    QVERIFY(text.contains(QStringLiteral("Page 1 of 2")));
    QVERIFY(text.contains(QStringLiteral("Page 2 of 2")));
}

void TestPrintSetup::outputAccessorInstallsAndRestores()
{
    // The accessor starts with a window output installed. SetReportOutput returns the output it
    // replaces, so passing that back restores the original and returns the test's output.
    QVERIFY(dynamic_cast<WindowReportOutput *>(&ReportOutput()));
    IReportOutput *previous = SetReportOutput(m_output.get());
    QCOMPARE(&ReportOutput(), static_cast<IReportOutput *>(m_output.get()));
    QCOMPARE(SetReportOutput(previous), static_cast<IReportOutput *>(m_output.get()));
    QVERIFY(&ReportOutput() != static_cast<IReportOutput *>(m_output.get()));
}

QTEST_MAIN(TestPrintSetup)
#include "tst_print_setup.moc"
