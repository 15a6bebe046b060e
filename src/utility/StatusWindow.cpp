/*
 * Runs one backup or restore from a progress dialog. Once the dialog is on screen, it picks the
 * operation by OperationMode and runs TShopBackup or TShopRestore on its own TUBackPro. It shows
 * that component's callbacks (scan, statistics, blocks, disks, file errors) in labels and bars.
 * Each callback checks AbortRequested, which the Abort button sets, and answers abort or cancel so
 * the component stops; several of them call processEvents so that click can be delivered while the
 * work runs on this thread. Finish turns Abort into Close, shows the result and sets Finished, the
 * only state in which the window may close. The backup and restore screens are hidden while it
 * runs and shown again on close.
 */
#include "utility/StatusWindow.h"

#include "data/Dialogs.h"
#include "platform/BackupStatusTexts.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "utility/BackupScreens.h"
#include "utility/ShopBackup.h"
#include "utility/ShopRestore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so destroying an older window never clears a newer one.
TForm_Status *Form_Status = nullptr;

namespace {

// FormActivate starts the operation only while the title still equals this; the first run renames
// the window, so later activations do nothing.
const QString InitialCaption = QStringLiteral("Status");

// The operation blocks this thread, so the component's handlers call this to deliver pending
// events; a click on Abort reaches AbortButtonClick only this way.
void letMessagesRun()
{
    QApplication::processEvents();
}

// Right-aligned so the numbers line up under the right-aligned Processed and Remaining headings.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *heading(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// The component works on a copy (backup) or a staging folder (restore); the user's
// files are those of the data folder, so that is the folder shown.
QString shownFolder()
{
    return QDir::toNativeSeparators(QDir::cleanPath(ProgramDataPath));
}

// A progress bar takes an int; large files are shown in kilobytes.
void setFileProgress(QProgressBar *bar, qint64 done, qint64 total)
{
    // A total above INT_MAX is shifted down by 10 bits. For example, a 3 GiB file (3221225472
    // bytes) gets the range 0..3145728, and 1 GiB done shows as 1048576, a third. Smaller totals
    // are used unchanged.
    const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
    bar->setRange(0, int(total >> shift));
    bar->setValue(int(done >> shift));
}

} // namespace

// Wires the UBackup callbacks before the window is shown. It hides the backup and restore screens,
// which closeEvent shows again.
TForm_Status::TForm_Status(QWidget *parent) : QDialog(parent)
{
    PLD_TRACE("TForm_Status.FormCreate");
    Form_Status = this;
    setObjectName(QStringLiteral("Form_Status"));
    setWindowTitle(InitialCaption);
    // With CustomizeWindowHint only the listed decorations are requested: a title, the system menu
    // and minimise, with no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint);
    buildControls();
    connectEvents();
    if (Form_Backup)
        Form_Backup->hide();
    if (Form_Restore)
        Form_Restore->hide();
}

TForm_Status::~TForm_Status()
{
    if (Form_Status == this)
        Form_Status = nullptr;
}

void TForm_Status::buildControls()
{
    auto *page = new QVBoxLayout(this);
    // A range of 0..0 makes an indeterminate busy bar; it stays hidden until startAnimation.
    Animate = new QProgressBar(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    Animate->setRange(0, 0);
    Animate->setTextVisible(false);
    Animate->setMaximumHeight(8);
    Animate->hide();
    page->addWidget(Animate);
    CurrentFileHdg = heading(this, QStringLiteral("Current File:"));
    CurrentFileHdg->setObjectName(QStringLiteral("CurrentFileHdg"));
    page->addWidget(CurrentFileHdg);
    CurrentDirectoryLabel = new QLabel(this);
    CurrentDirectoryLabel->setObjectName(QStringLiteral("CurrentDirectoryLabel"));
    CurrentFileLabel = new QLabel(this);
    CurrentFileLabel->setObjectName(QStringLiteral("CurrentFileLabel"));
    page->addWidget(CurrentDirectoryLabel);
    page->addWidget(CurrentFileLabel);
    FileProgressBar = new QProgressBar(this);
    FileProgressBar->setObjectName(QStringLiteral("FileProgressBar"));
    FileProgressBar->setTextVisible(false);
    page->addWidget(FileProgressBar);

    auto *grid = new QGridLayout;
    grid->addWidget(heading(this, QStringLiteral("Processed")), 0, 1, Qt::AlignRight);
    grid->addWidget(heading(this, QStringLiteral("Remaining")), 0, 2, Qt::AlignRight);
    grid->addWidget(heading(this, QStringLiteral("Time:")), 1, 0);
    // Each value label is stored in its member as it is placed in the grid.
    grid->addWidget(TimeProcessedLabel = valueLabel(this, "TimeProcessedLabel"), 1, 1);
    grid->addWidget(TimeRemainingLabel = valueLabel(this, "TimeRemainingLabel"), 1, 2);
    grid->addWidget(heading(this, QStringLiteral("Bytes:")), 2, 0);
    grid->addWidget(BytesProcessedLabel = valueLabel(this, "BytesProcessedLabel"), 2, 1);
    grid->addWidget(BytesRemainingLabel = valueLabel(this, "BytesRemainingLabel"), 2, 2);
    grid->addWidget(heading(this, QStringLiteral("Disks:")), 3, 0);
    grid->addWidget(DisksLabel = valueLabel(this, "DisksLabel"), 3, 1);
    grid->addWidget(heading(this, QStringLiteral("Compression:")), 4, 0);
    grid->addWidget(CompressionLabel = valueLabel(this, "CompressionLabel"), 4, 1);
    grid->addWidget(heading(this, QStringLiteral("Speed:")), 5, 0);
    grid->addWidget(SpeedLabel = valueLabel(this, "SpeedLabel"), 5, 1);
    PercentLabel = new QLabel(this);
    PercentLabel->setObjectName(QStringLiteral("PercentLabel"));
    PercentLabel->setAlignment(Qt::AlignCenter);
    PercentLabel->setStyleSheet(QStringLiteral("color: maroon; font-size: 24pt; font-weight: bold;"));
    // The large percentage spans rows 3 to 5 of the Remaining column, beside Disks, Compression
    // and Speed.
    grid->addWidget(PercentLabel, 3, 2, 3, 1);
    page->addLayout(grid);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    page->addWidget(ProgressBar);
    AbortButton = new QPushButton(QStringLiteral("Abort"), this);
    AbortButton->setObjectName(QStringLiteral("AbortButton"));
    // Push buttons in a QDialog are auto-default, so Enter would press Abort; this keeps Enter
    // from doing so.
    AbortButton->setAutoDefault(false);
    connect(AbortButton, &QPushButton::clicked, this, &TForm_Status::AbortButtonClick);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(AbortButton);
    buttonRow->addStretch();
    page->addLayout(buttonRow);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    page->addWidget(StatusBar);
    // Minimum widths are set first so that sizeHint already includes them when the starting size
    // is chosen.
    reserveRoom();
    resize(QSize(337, 327).expandedTo(sizeHint()));
}

// Each value keeps room for the widest text it shows and the status line for its longest
// message, so nothing is cut at the window's first size and the window never grows.
void TForm_Status::reserveRoom()
{
    // Polishing first applies the style's font before measuring. The width is the widest text plus
    // the contents margins, twice a label's own margin and 4 pixels of slack.
    const auto reserve = [](QWidget *widget, const QStringList &texts) {
        widget->ensurePolished();
        int widest = 0;
        for (const QString &text : texts)
            widest = qMax(widest, widget->fontMetrics().horizontalAdvance(text));
        const QMargins margins = widget->contentsMargins();
        const auto *label = qobject_cast<QLabel *>(widget);
        const int margin = label ? 2 * label->margin() : 0;
        widget->setMinimumWidth(widest + margins.left() + margins.right() + margin + 4);
    };
    // A byte count of 99 GiB (99 << 30) serves as the widest figure the byte and speed labels must
    // hold.
    const qint64 largeShop = qint64(99) << 30;
    // "88:88:88" is a wide digit pattern for hours, minutes and seconds, kept beside the text of a
    // zero duration.
    const QStringList times {DurationText(0), QStringLiteral("88:88:88")};
    reserve(TimeProcessedLabel, times);
    reserve(TimeRemainingLabel, times);
    reserve(BytesProcessedLabel, {FormatByteCount(largeShop)});
    reserve(BytesRemainingLabel, {FormatByteCount(largeShop)});
    reserve(SpeedLabel, {FormatByteCount(largeShop) + QStringLiteral("/min")});
    reserve(CompressionLabel, {QStringLiteral("1:") + QString::asprintf("%3.1f", 999.9)});
    reserve(DisksLabel, {QStringLiteral("999")});
    reserve(PercentLabel, {QStringLiteral("100%")});
    reserve(CurrentDirectoryLabel, {shownFolder()});
    // The current file label can show any file of the data folder or the archive's listing file,
    // so all of their names are measured.
    QStringList names = QDir(ProgramDataPath).entryList(QDir::Files);
    names << QStringLiteral("PLDv2_Backup.txt");
    reserve(CurrentFileLabel, names);
    // The four longest messages setStatusText ever shows.
    reserve(StatusBar,
        {QStringLiteral("Terminating...  Please wait for file cleanup."), QStringLiteral("Retrieving file listing..."),
            QStringLiteral("Restore has been terminated."), QStringLiteral("Backup has been terminated.")});
}

void TForm_Status::connectEvents()
{
    // Each component callback forwards to the handler of the same name; the lambdas capture this,
    // which is safe because UBackup is a member and dies with the window.
    UBackup.OnStatistic = [this](const TBackupStatistic &s, bool &cancel) { UBackupStatistic(s, cancel); };
    UBackup.OnNextBlock
        = [this](const QString &file, qint64 done, qint64 total) { UBackupNextBlock(file, done, total); };
    UBackup.OnNextDisk = [this](int disk, TReaction &answer) { UBackupNextDisk(disk, answer); };
    UBackup.OnCantOpenFile = [this](const QString &file, TReaction &a) { UBackupCantOpenFile(file, a); };
    UBackup.OnCantReadFromFile = [this](const QString &file, TReaction &a) { UBackupCantReadFromFile(file, a); };
    UBackup.OnStartFileScan = [this](const QString &folder, TReaction &a) { UBackupStartFileScan(folder, a); };
    UBackup.OnScanNextDir = [this](const QString &folder, TReaction &a) { UBackupScanNextDir(folder, a); };
    UBackup.OnScanNextFile = [this](const QString &file, TReaction &a) { UBackupScanNextFile(file, a); };
    UBackup.OnEndFileScan = [this](TReaction &a) { UBackupEndFileScan(a); };
}

// ---- window ------------------------------------------------------------------------------

void TForm_Status::showEvent(QShowEvent *event)
{
    // The base class runs first, so the window is shown before the zero-delay timer fires
    // FormActivate.
    QDialog::showEvent(event);
    // The operation starts once the window is on screen.
    QTimer::singleShot(0, this, &TForm_Status::FormActivate);
}

// The operation runs to its end inside this call, through RunOperation and Finish; StartTime is
// set here and restarted when a backup's file scan ends.
void TForm_Status::FormActivate()
{
    if (windowTitle() != InitialCaption)
        return;
    PLD_TRACE("TForm_Status.FormActivate");
    AbortRequested = false;
    Finished = false;
    StartTime = ProgramNow();
    // 0 means backup; any other value runs a restore.
    if (OperationMode == 0) {
        setWindowTitle(QStringLiteral("Backup Status"));
        StartBackup();
    } else {
        setWindowTitle(QStringLiteral("Restore Status"));
        StartRestore();
    }
}

// Escape ends in reject; until Finished it is ignored, so the dialog cannot be dismissed
// mid-operation.
void TForm_Status::reject()
{
    if (Finished)
        QDialog::reject();
}

void TForm_Status::closeEvent(QCloseEvent *event)
{
    {
        PLD_TRACE("TForm_Status.FormCloseQuery");
        // Any close request, including from the system menu, is refused while the operation is
        // still running.
        if (!Finished) {
            event->ignore();
            return;
        }
    }
    PLD_TRACE("TForm_Status.FormClose");
    if (Form_Backup)
        Form_Backup->show();
    if (Form_Restore)
        Form_Restore->show();
    QDialog::closeEvent(event);
}

// Minimised is read by UBackupStatistic. On un-minimising, the stored title replaces the one
// carrying a percentage; with none stored, the title stays as it is.
void TForm_Status::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The minimise and restore notifications of the application.
    Minimised = isMinimized();
    if (!Minimised)
        setWindowTitle(m_baseTitle.isEmpty() ? windowTitle() : m_baseTitle);
}

// ---- operations --------------------------------------------------------------------------

void TForm_Status::RunOperation(const std::function<int()> &operation)
{
    // Any std::exception from the operation becomes BR_OtherError, and Finish runs either way, so
    // the window always reaches a state where it can close.
    try {
        ResultCode = operation();
    } catch (const std::exception &e) {
        // A failure the component has no code for still ends in a window that can close.
        AddLine(QStringLiteral("TForm_Status: ") + exceptionMessage(e));
        ResultCode = BR_OtherError;
    }
    Finish();
}

void TForm_Status::StartBackup()
{
    PLD_TRACE("TForm_Status.StartBackup");
    // The archive's volumes are named from this base.
    UBackup.ArchiveBaseName = QStringLiteral("PLDv2_Backup");
    UBackup.Comment = BackupComment();
    // Only the volumes of an earlier backup at the place are ever replaced.
    UBackup.EraseTargetDir = false;
    // Empty when there is no backup screen; UBackupEndFileScan creates this folder before copying
    // starts.
    m_destination = QDir::fromNativeSeparators(Form_Backup ? Form_Backup->ChosenFolder() : QString());
    RunOperation([this] {
        TShopBackup backup(UBackup);
        const int code = backup.Backup(m_destination);
        if (code != BR_OK)
            AddLine(QStringLiteral("TForm_Status.StartBackup ") + backup.Detail());
        return code;
    });
}

void TForm_Status::StartRestore()
{
    PLD_TRACE("TForm_Status.StartRestore");
    // A restore gets no file-scan events to switch the display on, so it shows the bar, the busy
    // animation and disk 1 itself, and repaints before the call blocks.
    setStatusText(QStringLiteral("Restore in progress..."));
    ProgressBar->show();
    startAnimation("aviCopyFiles");
    DisksLabel->setText(QStringLiteral("1"));
    repaint();
    UBackup.ArchiveBaseName = QStringLiteral("PLDv2_Backup");
    const QString source = Form_Restore ? Form_Restore->ChosenFolder() : QString();
    RunOperation([this, source] {
        TShopRestore restore(UBackup);
        const int code = restore.Restore(QDir::fromNativeSeparators(source));
        // The values are copied out before restore is destroyed; Finish uses them only when the
        // result is 0.
        m_safetyCopy = restore.SafetyCopy();
        m_restoreChanges = restore.Changes();
        if (code != BR_OK)
            AddLine(QStringLiteral("TForm_Status.StartRestore ") + restore.Detail());
        return code;
    });
}

// Called once, after the operation, on success, failure or abort.
void TForm_Status::Finish()
{
    PLD_TRACE("TForm_Status.Finish");
    stopAnimation();
    hideProgress();
    AbortButton->setText(QStringLiteral("Close"));
    // Either screen is taken as a TArchivePlaceScreen so its Close button's icon can be borrowed,
    // with the backup screen preferred.
    if (const TArchivePlaceScreen *screen
        = Form_Backup ? static_cast<TArchivePlaceScreen *>(Form_Backup) : Form_Restore)
        AbortButton->setIcon(screen->Buttons.CloseBtn->icon());
    AbortButton->setEnabled(true);
    if (!m_baseTitle.isEmpty())
        setWindowTitle(m_baseTitle);
    m_baseTitle.clear();
    const QString operation = OperationMode == 0 ? QStringLiteral("Backup has ") : QStringLiteral("Restore has ");
    // An abort that still ends with result 0 is reported as terminated, but in the information box
    // rather than the error box.
    const bool terminated = ResultCode != 0 || AbortRequested;
    const QString text = operation + (terminated ? QStringLiteral("been terminated.") : QStringLiteral("completed."));
    setStatusText(text);
    if (ResultCode != 0) {
        Dialogs().message(DialogService::Kind::Error, windowTitle(),
            text + QStringLiteral("\n\n") + ReturnCodeMessage(ResultCode), DialogService::Buttons::Ok);
    } else {
        // m_safetyCopy is set only by a restore, so a backup's message has no such paragraph.
        QString kept = m_safetyCopy.isEmpty() ? QString() : QStringLiteral("\n\n") + SafetyCopyText(m_safetyCopy);
        if (!m_restoreChanges.isEmpty())
            kept += QStringLiteral("\n\n") + ChangedValuesText(m_restoreChanges);
        Dialogs().message(DialogService::Kind::Information, windowTitle(), text + kept, DialogService::Buttons::Ok);
    }
    // Set last, so the window stays unclosable while the result message is still open.
    Finished = true;
}

// After Finish the button reads Close and closes the window. Before that, it asks for confirmation
// and only raises AbortRequested; the component stops at the next callback that checks the flag.
void TForm_Status::AbortButtonClick()
{
    PLD_TRACE("TForm_Status.AbortButtonClick");
    if (Finished) {
        close();
        return;
    }
    if (Dialogs().message(DialogService::Kind::Confirmation, QStringLiteral("Abort"),
            QStringLiteral("Click on Yes to confirm termination."), DialogService::Buttons::YesNo)
        != DialogService::Answer::Yes)
        return;
    // Disabled so a second click cannot ask again while the component winds down.
    AbortButton->setEnabled(false);
    AbortButton->repaint();
    stopAnimation();
    hideProgress();
    setStatusText(QStringLiteral("Terminating...  Please wait for file cleanup."));
    AbortRequested = true;
}

// ---- component events --------------------------------------------------------------------

void TForm_Status::UBackupStartFileScan(const QString &folder, TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupStartFileScan");
    if (AbortRequested) {
        answer = AW_ABORT;
        return;
    }
    setStatusText(QStringLiteral("Retrieving file listing..."));
    ProgressBar->hide();
    startAnimation("aviFindFolder");
    // The folder being scanned is not shown; shownFolder gives the data folder instead.
    Q_UNUSED(folder);
    CurrentDirectoryLabel->setText(shownFolder());
    repaint();
}

void TForm_Status::UBackupScanNextDir(const QString &folder, TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupScanNextDir");
    Q_UNUSED(folder);
    CurrentDirectoryLabel->setText(shownFolder());
    repaint();
    if (AbortRequested)
        answer = AW_ABORT;
}

void TForm_Status::UBackupScanNextFile(const QString &file, TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupScanNextFile");
    CurrentFileLabel->setText(QFileInfo(file).fileName());
    repaint();
    if (AbortRequested)
        answer = AW_ABORT;
    // Events run after each scanned file, so Abort works during a long listing too.
    letMessagesRun();
}

// Switches the display from listing to copying and creates the destination folder.
void TForm_Status::UBackupEndFileScan(TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupEndFileScan");
    if (AbortRequested) {
        answer = AW_ABORT;
        return;
    }
    CurrentDirectoryLabel->clear();
    CurrentFileLabel->clear();
    setStatusText(QStringLiteral("Backup in progress..."));
    ProgressBar->show();
    stopAnimation();
    if (!m_destination.isEmpty())
        QDir().mkpath(m_destination);
    repaint();
    // Restarted so the elapsed time and speed count copying only, not the listing.
    StartTime = ProgramNow();
}

// This callback takes a cancel flag instead of a TReaction. The texts come from BackupStatusTexts,
// given the statistic, whether this is a restore, and the milliseconds since StartTime.
void TForm_Status::UBackupStatistic(const TBackupStatistic &statistic, bool &cancel)
{
    PLD_TRACE("TForm_Status.UBackupStatistic");
    if (AbortRequested) {
        cancel = true;
        return;
    }
    CurrentDirectoryLabel->setText(shownFolder());
    CurrentFileLabel->setText(QFileInfo(statistic.currentFile).fileName());
    const TBackupStatusTexts texts = BackupStatusTexts(statistic, OperationMode == 1, StartTime.msecsTo(ProgramNow()));
    BytesProcessedLabel->setText(texts.bytesProcessed);
    BytesRemainingLabel->setText(texts.bytesRemaining);
    TimeProcessedLabel->setText(texts.timeProcessed);
    TimeRemainingLabel->setText(texts.timeRemaining);
    SpeedLabel->setText(texts.speed);
    CompressionLabel->setText(texts.compression);
    ProgressBar->setValue(statistic.percentDone);
    PercentLabel->setText(texts.percent);
    // The task bar shows the progress while the program is minimised.
    if (Minimised) {
        // The base title is saved once, so each update replaces the percentage instead of adding
        // another, as in "Backup Status - 45%".
        if (m_baseTitle.isEmpty())
            m_baseTitle = windowTitle();
        setWindowTitle(m_baseTitle + QStringLiteral(" - ") + texts.percent);
    }
    repaint();
    letMessagesRun();
}

// Drives the per-file bar; the overall bar is set from the statistics event.
void TForm_Status::UBackupNextBlock(const QString &file, qint64 done, qint64 total)
{
    PLD_TRACE("TForm_Status.UBackupNextBlock");
    CurrentFileLabel->setText(QFileInfo(file).fileName());
    setFileProgress(FileProgressBar, done, total);
    letMessagesRun();
}

// The busy animation stops while the prompt waits for the next tape or disk.
void TForm_Status::UBackupNextDisk(int disk, TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupNextDisk");
    const QString text = QStringLiteral("Please insert ")
        + (UBackup.BackupToTape ? QStringLiteral("tape") : QStringLiteral("disk")) + QLatin1Char(' ')
        + QString::number(disk) + QLatin1Char('.');
    stopAnimation();
    const auto choice = Dialogs().message(
        DialogService::Kind::Information, prompterCaption(), text, DialogService::Buttons::OkCancel);
    // Cancel both answers abort and raises AbortRequested, so later callbacks stop too and Finish
    // reports termination.
    if (choice != DialogService::Answer::Ok) {
        answer = AW_ABORT;
        AbortRequested = true;
        return;
    }
    DisksLabel->setText(QString::number(disk));
    startAnimation("aviCopyFiles");
}

void TForm_Status::UBackupCantOpenFile(const QString &file, TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupCantOpenFile");
    answer = askAboutFile(QStringLiteral("Unable to open file,"), file);
}

void TForm_Status::UBackupCantReadFromFile(const QString &file, TReaction &answer)
{
    PLD_TRACE("TForm_Status.UBackupCantReadFromFile");
    answer = askAboutFile(QStringLiteral("Unable to read from file,"), file);
}

// Retry and Ignore are passed back to the component. Any other answer aborts and raises
// AbortRequested.
TReaction TForm_Status::askAboutFile(const QString &problem, const QString &file)
{
    const auto choice = Dialogs().message(DialogService::Kind::Information, prompterCaption(),
        problem + QLatin1Char('\n') + QDir::toNativeSeparators(file), DialogService::Buttons::AbortRetryIgnore);
    if (choice == DialogService::Answer::Retry)
        return AW_RETRY;
    if (choice == DialogService::Answer::Ignore)
        return AW_IGNORE;
    AbortRequested = true;
    return AW_ABORT;
}

// ---- helpers -----------------------------------------------------------------------------

QString TForm_Status::prompterCaption() const
{
    if (Form_Backup)
        return Form_Backup->windowTitle();
    return Form_Restore ? Form_Restore->windowTitle() : QString();
}

void TForm_Status::startAnimation(const char *animation)
{
    // The name is only stored as the bar's "animation" property; the bar's busy display does not
    // change with it here.
    Animate->setProperty("animation", QString::fromLatin1(animation));
    Animate->show();
}

void TForm_Status::stopAnimation()
{
    Animate->hide();
}

// Used by Finish and by an abort, since per-file progress means nothing after either.
void TForm_Status::hideProgress()
{
    ProgressBar->hide();
    FileProgressBar->hide();
    CurrentFileHdg->hide();
    CurrentDirectoryLabel->hide();
    CurrentFileLabel->hide();
}

void TForm_Status::setStatusText(const QString &text)
{
    // Repainted at once because the event loop may not run before the next long step.
    StatusBar->showMessage(text);
    StatusBar->repaint();
}
