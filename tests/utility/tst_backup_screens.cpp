// The Backup and Restore screens and their progress window, driven offscreen on real
// archives in temp folders: the places list and its label, Browse..., the prompts and
// their Cancel, Abort answered either way, the finishing messages, and a backup then a
// restore of a shop through the screens.
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "data/Connection.h"
#include "platform/BackupArchive.h"
#include "trace/DebugBox.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "utility/BackupPlaces.h"
#include "utility/BackupScreens.h"
#include "utility/ScheduledBackup.h"
#include "utility/ShopBackup.h"
#include "utility/StatusWindow.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using Kind = DialogService::Kind;
using Answer = DialogService::Answer;

// Writes the bytes whole or records a failure; since QVERIFY and QCOMPARE return only from this
// helper, the calling test keeps running after a failed write.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // Comparing the count written against the size makes a short write a failure too, not only a
    // failed open.
    QCOMPARE(file.write(data), data.size());
}

// Hashes of a folder's files by name, the database's own files excepted (their bytes
// change with every opening; the tests read rows instead).
QMap<QString, QByteArray> folderHashes(const QString &folder)
{
    // A map keyed by file name lets two snapshots be compared with == whatever order the folder
    // lists its files in; subfolders are not looked at because only QDir::Files are listed.
    QMap<QString, QByteArray> hashes;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
        if (IsDatabaseFileName(file.fileName()))
            continue;
        QFile in(file.filePath());
        // An unreadable file gets a marker instead of being dropped, so it still appears under its
        // name in a comparison.
        if (!in.open(QIODevice::ReadOnly))
            hashes.insert(file.fileName(), QByteArray("<unreadable>"));
        else
            hashes.insert(file.fileName(), QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256));
    }
    return hashes;
}

// One scalar of the program's connection; fails the test when the query fails.
void readScalar(const QString &sql, QVariant &value)
{
    // Runs on the program's own connection, so the connection must be open when this is called.
    QSqlQuery query(PldDatabase());
    // A query that runs but returns no row fails here too, because next() must also succeed; only
    // the first column of the first row is kept.
    QVERIFY2(query.exec(sql) && query.next(), qPrintable(sql));
    value = query.value(0);
}

// Builds one place per folder, in the given order, captioned "Place " followed by the folder; the
// screens list them in that order and preselect the first.
QList<TBackupPlace> placesAt(const QStringList &folders)
{
    QList<TBackupPlace> places;
    for (const QString &folder : folders)
        places << TBackupPlace {QStringLiteral("Place ") + folder, folder};
    return places;
}

} // namespace

// init gives each test a fresh home folder, a database in it, scripted dialogs and one media
// folder as the only backup place; cleanup tears them down in reverse order.
class TestBackupScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Built from the home folder, so it must be reset before m_home, as cleanup does.
    std::unique_ptr<TestDatabase> m_database;
    // Records every box the program shows and hands out the planned answers and folder paths in
    // order.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QString m_media;
    // What a watcher saw while the progress window was at work.
    QString m_statusWhileAborting;
    // Set when the progress window was still visible right after close() was asked for during the
    // work.
    bool m_refusedToClose = false;

    // The folder list is captured by value, so the source outlives the caller's list; it stays in
    // force until cleanup clears it.
    void usePlaces(const QStringList &folders)
    {
        SetBackupPlacesSource([folders] { return placesAt(folders); });
    }

    // Watches the progress window: `duringWork` runs once while the archive is written
    // (the component's handlers let the timer in); the window is closed when it has
    // finished.
    void watchProgress(
        std::function<void(TForm_Status &)> duringWork = {}, std::function<void(TForm_Status &)> atFinish = {})
    {
        // Parented to the test object and freed with deleteLater once the window has finished.
        auto *timer = new QTimer(this);
        // Shared by every copy of the handler so that duringWork runs once only, on the first tick
        // that sees the work going.
        auto acted = std::make_shared<bool>(false);
        connect(timer, &QTimer::timeout, this, [timer, acted, duringWork, atFinish] {
            // Read on each tick: it is null before the window is created and after it is gone, and
            // those ticks do nothing.
            TForm_Status *status = Form_Status;
            if (!status)
                return;
            const int percent = status->ProgressBar->value();
            // The work counts as going only strictly between 0 and 100 and before Finished; a bar
            // at 37 counts, a bar at 0 or 100 does not.
            const bool working = percent > 0 && percent < 100 && !status->Finished;
            if (working && duringWork && !*acted) {
                *acted = true;
                duringWork(*status);
            } else if (status->Finished) {
                // The timer is stopped before the button is clicked, so no later tick reaches a
                // window that is closing.
                timer->stop();
                timer->deleteLater();
                if (atFinish)
                    atFinish(*status);
                // Once finished, the abort button reads "Close" (as the abort-flag test checks),
                // so this click closes the window and lets the screen's Begin click return.
                status->AbortButton->click();
            }
        });
        // An interval of zero fires each time the event loop runs, which during the work is
        // whenever the component's handlers let events through.
        timer->start(0);
    }

    // The Begin click runs the whole operation before returning, so callers arm watchProgress
    // first; it is the watcher that closes the progress window, and by then Form_Status is null
    // again.
    template <class Screen> void runScreen(Screen &screen)
    {
        screen.show();
        // The drive list and its label are filled only once the screen is shown, so the wait comes
        // before the click.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.Buttons.BitBtn_Ok->click();
        QVERIFY(!Form_Status);
        QVERIFY(!screen.isVisible()); // "&Begin" closes the screen
    }

    void backupThroughScreen()
    {
        TForm_Backup screen;
        runScreen(screen);
    }

    void restoreThroughScreen()
    {
        TForm_Restore screen;
        runScreen(screen);
    }

    // A shop big enough for the work to take many steps.
    void fillDataFolder()
    {
        // Three megabytes of random bytes pack poorly and keep the work going over many progress
        // steps; the fixed seed gives the same bytes each run.
        QByteArray noise(3 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(20);
        for (char &byte : noise)
            byte = char(generator.bounded(256));
        writeFile(ProgramDataPath + QStringLiteral("PICTURES.DAT"), noise);
        // Repeated text lines, so the folder holds a well-packing file next to the poorly packing
        // one.
        writeFile(
            ProgramDataPath + QStringLiteral("CUSTUSER.TXT"), QByteArray("00000001Boone & Crockett\n").repeated(400));
    }

    // The text of the most recent box the program showed.
    QString lastBox() const { return m_dialogs->lastText(); }

private Q_SLOTS:
    // Creation order matters: the database lives in the home folder, and the media folder is made
    // under the home path.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_database = std::make_unique<TestDatabase>(*m_home);
        m_database->writeSettings(*m_home);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_media = m_home->path() + QStringLiteral("media");
        QVERIFY(QDir().mkpath(m_media));
        // With the media folder as the only place, the screen's preselected entry is m_media.
        usePlaces({m_media});
        // Reset here so a value left by an earlier test cannot make a later one pass.
        m_statusWhileAborting.clear();
        m_refusedToClose = false;
    }

    void cleanup()
    {
        // An empty source brings back the machine's own list of places for whatever runs next.
        SetBackupPlacesSource({});
        // Released in the reverse of the order init created them in.
        m_dialogs.reset();
        m_database.reset();
        m_home.reset();
    }

    // The log as the nightly runs leave it; the screen shows the last run's outcome.
    void backupScreenShowsTheLastNightlyRun_data()
    {
        QTest::addColumn<QByteArray>("log"); // null: no nightly backup ever ran
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("marked"); // shown as a failure

        // With no log file written at all, the screen reports that no automatic run has happened
        // and does not mark it.
        QTest::newRow("never ran") << QByteArray() << QStringLiteral("No automatic backup has run yet.") << false;
        QTest::newRow("succeeded") << QByteArray(
            "2026-03-14 02:30:00 START Backup of DATA/ into /m/2026-03-14_02-30-00\n"
            "2026-03-14 02:30:09 OK Backup into /m/2026-03-14_02-30-00 completed\n")
                                   << QStringLiteral("Last automatic backup: 2026-03-14 02:30, succeeded.") << false;
        // An earlier success followed by a failure: the latest outcome wins, and the failed line's
        // message is shown after a newline.
        QTest::newRow("failed after a success")
            << QByteArray("2026-03-13 02:30:09 OK Backup into /m/2026-03-13_02-30-00 completed\n"
                          "2026-03-14 02:30:00 START Backup of DATA/ into /m/2026-03-14_02-30-00\n"
                          "2026-03-14 02:30:02 FAILED Backup into /m/2026-03-14_02-30-00 failed: Disk full.\n")
            << QStringLiteral("Last automatic backup: 2026-03-14 02:30, FAILED.\nBackup into "
                              "/m/2026-03-14_02-30-00 failed: Disk full.")
            << true;
        // A run that has started but not ended is passed over; the screen reports the last
        // finished run, here the failure.
        QTest::newRow("a run still going after a failure")
            << QByteArray("2026-03-14 02:30:02 FAILED No backup folder is set\n"
                          "2026-03-15 02:30:00 START Backup of DATA/ into /m/2026-03-15_02-30-00\n")
            << QStringLiteral("Last automatic backup: 2026-03-14 02:30, FAILED.\nNo backup folder is set") << true;
    }

    void backupScreenShowsTheLastNightlyRun()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, shown);
        QFETCH(bool, marked);
        // Only a non-null log is written, so the "never ran" row leaves no log file behind.
        if (!log.isNull())
            writeFile(ScheduledBackupLogFile(), log);

        TForm_Backup screen;

        QVERIFY(screen.AutomaticBackupText);
        // Only the start is compared, so the screen may add text after the expected words.
        QVERIFY2(screen.AutomaticBackupText->text().startsWith(shown), qPrintable(screen.AutomaticBackupText->text()));
        // A failure is marked by a stylesheet containing maroon; a success or the never-ran text
        // must not contain it.
        QCOMPARE(screen.AutomaticBackupText->styleSheet().contains(QStringLiteral("maroon")), marked);
    }

    void driveLabelTakesAnSWithMorePlaces_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("label");
        QTest::newRow("backup, one place") << false << 1 << QStringLiteral("Available Destination Drive");
        QTest::newRow("backup, two places") << false << 2 << QStringLiteral("Available Destination Drives");
        QTest::newRow("restore, one place") << true << 1 << QStringLiteral("Available Source Drive");
        QTest::newRow("restore, three places") << true << 3 << QStringLiteral("Available Source Drives");
    }

    void driveLabelTakesAnSWithMorePlaces()
    {
        QFETCH(bool, restore);
        QFETCH(int, places);
        QFETCH(QString, label);
        QStringList folders;
        // The folders need not exist; the places source is just a list handed to the screen.
        for (int i = 0; i < places; ++i)
            folders << m_home->path() + QStringLiteral("place%1").arg(i);
        usePlaces(folders);
        std::unique_ptr<TArchivePlaceScreen> screen;
        if (restore)
            screen = std::make_unique<TForm_Restore>();
        else
            screen = std::make_unique<TForm_Backup>();
        // Before showing, the list is not built and the label is singular whatever the count;
        // plural comes only with the list.
        QVERIFY(!screen->DriveListReady);
        QCOMPARE(screen->DriveListLabel->text(),
            restore ? QStringLiteral("Available Source Drive") : QStringLiteral("Available Destination Drive"));
        screen->show();
        QCOMPARE(screen->DriveListLabel->text(), label);
        QVERIFY(screen->DriveListReady);
        // One entry per place plus "Browse..." as the last one, so two places give three entries.
        QCOMPARE(screen->DriveComboBox->count(), places + 1);
        QCOMPARE(screen->DriveComboBox->itemText(places), QStringLiteral("Browse..."));
        QCOMPARE(screen->DriveComboBox->currentIndex(), 0);
        // The chosen folder comes back cleaned and with native separators, not as given.
        QCOMPARE(screen->ChosenFolder(), QDir::toNativeSeparators(QDir::cleanPath(folders.first())));
        QCOMPARE(screen->Buttons.BitBtn_Ok->text(), QStringLiteral("&Begin"));
        QCOMPARE(screen->Buttons.BitBtn_Ok->toolTip(),
            restore ? QStringLiteral("Start restore process") : QStringLiteral("Start backup process"));
        // The screen code is set by constructing the screen; the two values are compared as they
        // stand.
        QCOMPARE(CurrentScreenCode, restore ? 7666 : 7333);
        QVERIFY(screen->findChild<QLabel *>(
            restore ? QStringLiteral("StaticText_Source") : QStringLiteral("StaticText_Destination")));
        // Only with several places can another real entry be picked; index places minus one is the
        // last folder, because index places is "Browse...".
        if (places > 1) {
            screen->DriveComboBox->setCurrentIndex(places - 1);
            QCOMPARE(screen->ChosenFolder(), QDir::toNativeSeparators(QDir::cleanPath(folders.last())));
        }
    }

    void theMachinesPlacesAreWritableWithRemovableMediaFirst()
    {
        // Uses the machine's real places rather than the test list.
        SetBackupPlacesSource({});
        const QList<TBackupPlace> places = BackupPlaces();
        int home = -1;
        for (int i = 0; i < places.size(); ++i) {
            const QString folder = places.at(i).folder;
            QVERIFY2(QFileInfo(folder).isDir() && QFileInfo(folder).isWritable(), qPrintable(folder));
            if (folder == QDir::homePath())
                home = i;
            const bool removable = folder.startsWith(QLatin1String("/media/"))
                || folder.startsWith(QLatin1String("/run/media/")) || folder.startsWith(QLatin1String("/mnt/"));
            // Removable media must all come before the home folder and none after it: a list of a
            // /media entry then home passes, home then a /mnt entry fails on the second.
            QVERIFY2(removable == (home < 0), qPrintable(folder)); // removable media before the home folder
        }
        // The home folder must be among the places.
        QVERIFY(home >= 0);
        QCOMPARE(places.at(home).caption, QStringLiteral("Home folder (%1)").arg(QDir::homePath()));
    }

    void browseChoosesAnyFolderAndCancelKeepsThePlace()
    {
        TForm_Backup screen;
        screen.show();
        const QString chosen = m_home->path() + QStringLiteral("chosen");
        // Picking the last entry, "Browse...", opens the folder dialog, which returns this planned
        // path.
        m_dialogs->planPath(chosen);
        screen.DriveComboBox->setCurrentIndex(screen.DriveComboBox->count() - 1);
        QCOMPARE(screen.ChosenFolder(), QDir::toNativeSeparators(QDir::cleanPath(chosen)));
        // The entry keeps its "Browse..." text while its data holds the raw chosen path;
        // ChosenFolder gives the cleaned native form of that path.
        QCOMPARE(screen.DriveComboBox->currentData().toString(), chosen);
        QCOMPARE(screen.DriveComboBox->itemText(screen.DriveComboBox->count() - 1), QStringLiteral("Browse..."));

        // An empty planned path stands for the dialog being cancelled; the earlier choice must
        // remain.
        m_dialogs->planPath(QString()); // the folder dialog cancelled
        screen.DriveComboBox->setCurrentIndex(screen.DriveComboBox->count() - 1);
        QCOMPARE(screen.ChosenFolder(), QDir::toNativeSeparators(QDir::cleanPath(chosen)));
        QCOMPARE(screen.DriveComboBox->currentData().toString(), chosen);
    }

    void cancelAtTheDiskPromptEndsTheBackup()
    {
        fillDataFolder();
        m_dialogs->planAnswer(Answer::Cancel);
        // No duringWork is given; the watcher only closes the window once it has finished.
        watchProgress();
        backupThroughScreen();
        const auto &shown = m_dialogs->shown();
        // Exactly two boxes: the disk prompt answered with Cancel, then the error that ends the
        // backup.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).text, QStringLiteral("Please insert disk 1."));
        QCOMPARE(shown.at(0).title, QStringLiteral("Backup"));
        QCOMPARE(shown.at(1).kind, Kind::Error);
        QCOMPARE(shown.at(1).title, QStringLiteral("Backup Status"));
        QCOMPARE(shown.at(1).text, QStringLiteral("Backup has been terminated.\n\nTerminated by user request."));
        // Cancelling at the first prompt leaves no file in the media folder.
        QVERIFY(QDir(m_media).entryList(QDir::Files).isEmpty());
    }

    void cancelAtTheFirstVolumePromptEndsTheRestore()
    {
        fillDataFolder();
        // Snapshot of the data folder, so the test can show the cancelled restore changed no file.
        const QMap<QString, QByteArray> before = folderHashes(ProgramDataPath);
        m_dialogs->planAnswer(Answer::Cancel);
        watchProgress();
        restoreThroughScreen();
        const auto &shown = m_dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).text, QStringLiteral("Please insert disk 1."));
        QCOMPARE(shown.at(0).title, QStringLiteral("Restore"));
        QCOMPARE(shown.at(1).kind, Kind::Error);
        QCOMPARE(shown.at(1).title, QStringLiteral("Restore Status"));
        // On restore, a cancel at the first prompt is reported as the first medium not being
        // found.
        QCOMPARE(shown.at(1).text, QStringLiteral("Restore has been terminated.\n\nFailed to detect first medium."));
        QCOMPARE(folderHashes(ProgramDataPath), before);
        QVERIFY(PldDatabaseConnected()); // the connection is back after the progress window
    }

    void abortInTheMiddleOfABackup_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("No goes on") << Answer::No << Kind::Information << QStringLiteral("Backup has completed.");
        QTest::newRow("Yes ends it") << Answer::Yes << Kind::Error
                                     << QStringLiteral("Backup has been terminated.\n\nTerminated by user request.");
    }

    // Answers are used in order: Ok for the disk prompt, then the row's answer for the abort
    // confirmation raised by the Abort click.
    void abortInTheMiddleOfABackup()
    {
        QFETCH(Answer, answer);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        fillDataFolder();
        m_dialogs->planAnswer(Answer::Ok); // disk 1
        m_dialogs->planAnswer(answer);
        watchProgress([this](TForm_Status &status) {
            status.close();
            // Checked right after close(): a window still visible has refused to close while the
            // work is going.
            m_refusedToClose = status.isVisible();
            status.AbortButton->click();
            // Read straight after the Abort click, so it shows what the window says while the
            // confirmation's answer is being acted on.
            m_statusWhileAborting = status.StatusBar->currentMessage();
        });
        backupThroughScreen();
        QVERIFY(m_refusedToClose);
        const auto &shown = m_dialogs->shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(1).title, QStringLiteral("Abort"));
        QCOMPARE(shown.at(1).kind, Kind::Confirmation);
        QCOMPARE(shown.at(1).text, QStringLiteral("Click on Yes to confirm termination."));
        QCOMPARE(shown.at(2).kind, kind);
        QCOMPARE(shown.at(2).text, message);
        const bool aborted = answer == Answer::Yes;
        // The clean-up message appears only when Yes ended the work.
        QCOMPARE(m_statusWhileAborting == QStringLiteral("Terminating...  Please wait for file cleanup."), aborted);
        // The first volume stays only when No let the backup finish; after Yes it is not there.
        QCOMPARE(QFileInfo::exists(TUBackPro::VolumePath(m_media, QStringLiteral("PLDv2_Backup"), 1)), !aborted);
    }

    void abortFlagWithCodeZeroGivesTheTerminatedText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("backup") << 0 << QStringLiteral("Backup has been terminated.");
        QTest::newRow("restore") << 1 << QStringLiteral("Restore has been terminated.");
    }

    // Calls Finish on a bare window with no work: abort requested with code 0 must give the plain
    // terminated text as one information box, and must switch the window to a state where it can
    // be closed.
    void abortFlagWithCodeZeroGivesTheTerminatedText()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        TForm_Status status;
        status.OperationMode = mode;
        status.AbortRequested = true;
        status.ResultCode = 0;
        QVERIFY(!status.Finished);
        status.Finish();
        QVERIFY(status.Finished);
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().kind, Kind::Information);
        QCOMPARE(m_dialogs->lastText(), text);
        QCOMPARE(status.StatusBar->currentMessage(), text);
        // After Finish the abort button turns into an enabled Close and the progress bar is
        // hidden.
        QCOMPARE(status.AbortButton->text(), QStringLiteral("Close"));
        QVERIFY(status.AbortButton->isEnabled());
        QVERIFY(status.ProgressBar->isHidden());
    }

    void everyRoutineIsTracedByName()
    {
        // Built with a debug argument so that the traced routines write lines to its box.
        TDataModule_Debug debug(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
        DataModule_Debug = &debug;
        // Cancel at the disk prompt keeps the run short; the listed routines must still have
        // traced.
        m_dialogs->planAnswer(Answer::Cancel);
        watchProgress();
        backupThroughScreen();
        const QStringList lines = debug.qivDebugBox1()->Lines();
        // The global is cleared before any check, because a failing check returns and would leave
        // it pointing at the local module after it is destroyed.
        DataModule_Debug = nullptr;
        // filter matches substrings, so any line containing a routine's name counts for it.
        for (const char *routine : {"TForm_Backup.FormCreate", "TForm_Backup.FormActivate",
                 "TForm_Backup.BitBtn_OkClick", "TForm_Backup.FormDestroy", "TForm_Status.FormCreate",
                 "TForm_Status.FormActivate", "TForm_Status.StartBackup", "TForm_Status.UBackupStartFileScan",
                 "TForm_Status.UBackupScanNextFile", "TForm_Status.UBackupEndFileScan", "TForm_Status.UBackupNextDisk",
                 "TForm_Status.Finish", "ReturnCodeMessage", "TForm_Status.AbortButtonClick",
                 "TForm_Status.FormCloseQuery", "TForm_Status.FormClose"})
            QVERIFY2(!lines.filter(QString::fromLatin1(routine)).isEmpty(), routine);
    }

    // A young shop's folder packs about ten to one. At the end the window shows the
    // files' bytes over the archive's, and every figure whole at the size it opened with.
    void theFinishedBackupShowsItsFiguresInFull()
    {
        // Twenty thousand identical padded lines pack very well, which gives a clearly large
        // ratio.
        writeFile(ProgramDataPath + QStringLiteral("CUSTUSER.TXT"),
            QByteArray("00000001Boone & Crockett                \r\n").repeated(20000));
        QSize firstSize, endSize;
        QString compression, percent;
        QStringList cut;
        // The size the window first shows with, taken as soon as it is there.
        QTimer firstSight;
        // Stops itself on the first tick that finds the progress window visible, so firstSize is
        // the size it opened with.
        connect(&firstSight, &QTimer::timeout, this, [&] {
            if (Form_Status && Form_Status->isVisible()) {
                firstSize = Form_Status->size();
                firstSight.stop();
            }
        });
        firstSight.start(0);
        watchProgress({}, [&](TForm_Status &status) {
            endSize = status.size();
            compression = status.CompressionLabel->text();
            percent = status.PercentLabel->text();
            // A visible label counts as cut when its text is wider than its contents rectangle.
            for (const QLabel *label : status.findChildren<QLabel *>()) {
                if (label->isVisible()
                    && label->contentsRect().width() < label->fontMetrics().horizontalAdvance(label->text()))
                    cut << label->objectName() + QLatin1Char('=') + label->text();
            }
            const QString message = status.StatusBar->currentMessage();
            // The status bar message is checked the same way against the bar's width.
            if (status.StatusBar->fontMetrics().horizontalAdvance(message) > status.StatusBar->width())
                cut << QStringLiteral("StatusBar=") + message;
        });
        backupThroughScreen();
        QCOMPARE(lastBox(), QStringLiteral("Backup has completed."));
        QVERIFY(firstSize.isValid());
        // The window must not have changed size between opening and finishing.
        QCOMPARE(endSize, firstSize);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
        QCOMPARE(percent, QStringLiteral("100%"));

        // The members' bytes, read back from the archive, over the archive's.
        QTemporaryDir back;
        TUBackPro restore;
        restore.BackupDestination = m_media;
        restore.RestoreTo = back.path();
        restore.NoFileCRCs = false;
        restore.RedirectRestore = true;
        restore.FlatRestore = true;
        // Restores the archive into the temporary folder so the members' true sizes can be summed.
        QCOMPARE(restore.Restore(), int(BR_OK));
        qint64 members = 0;
        for (const QFileInfo &file : QDir(back.path()).entryInfoList(QDir::Files))
            members += file.size();
        const qint64 archive = QFileInfo(TUBackPro::VolumePath(m_media, QStringLiteral("PLDv2_Backup"), 1)).size();
        // Members over archive: a million bytes of members in a hundred-thousand-byte archive
        // gives 10.0, and the window must then read "1:10.0".
        const double ratio = double(members) / double(archive);
        QVERIFY2(ratio > 5, qPrintable(QString::number(ratio)));
        QCOMPARE(compression, QStringLiteral("1:") + QString::asprintf("%3.1f", ratio));
    }

    void backupThenRestoreThroughTheScreens()
    {
        fillDataFolder();
        // A row added before the backup; the database files are left out of the hashes, so the row
        // is what shows the database came back.
        QVERIFY(test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('KEPT')")));
        // Snapshot of the data folder's other files as they are when backed up.
        const QMap<QString, QByteArray> textTables = folderHashes(ProgramDataPath);
        watchProgress();
        backupThroughScreen();
        QCOMPARE(lastBox(), QStringLiteral("Backup has completed."));
        QVERIFY(QFileInfo::exists(TUBackPro::VolumePath(m_media, QStringLiteral("PLDv2_Backup"), 1)));

        // Both the table and a file are changed after the backup, so only a working restore brings
        // both back.
        QVERIFY(test_sql::Exec(QStringLiteral("DELETE FROM CONTROL_TAX_CATEGORY")));
        writeFile(ProgramDataPath + QStringLiteral("CUSTUSER.TXT"), "changed\n");
        // Forgets the backup's boxes, so the restore's are counted alone.
        m_dialogs->clear();
        watchProgress();
        {
            TForm_Restore screen;
            QVERIFY(screen.Note);
            // Before the restore starts, the screen's note already mentions the safety copy.
            QVERIFY(screen.Note->text().contains(QStringLiteral(".before-restore-")));
            runScreen(screen);
        }
        // Only one box, the information at the end; no disk prompt is expected from this restore.
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown().first().kind, Kind::Information);
        const QString done = lastBox();
        QVERIFY2(done.startsWith(QStringLiteral("Restore has completed.\n\nThe data as it was before the restore is "
                                                "kept in ")),
            qPrintable(done));
        // The text after " kept in " is the safety copy's folder, which must exist.
        const QString safetyCopy = done.section(QStringLiteral(" kept in "), 1);
        QVERIFY2(QFileInfo(QDir::fromNativeSeparators(safetyCopy)).isDir(), qPrintable(safetyCopy));

        // The connection must be open again for the row to be read.
        QVERIFY(PldDatabaseConnected());
        QVariant kept;
        readScalar(QStringLiteral("SELECT COUNT(*) FROM CONTROL_TAX_CATEGORY WHERE TAX_CATEGORY_KEY = 'KEPT'"), kept);
        QCOMPARE(kept.toInt(), 1);
        // Every non-database file is back to its backed-up bytes, including the changed one.
        QCOMPARE(folderHashes(ProgramDataPath), textTables);
    }
};

// The test class is declared in this source file, so its moc output is included here.
QTEST_MAIN(TestBackupScreens)
#include "tst_backup_screens.moc"
