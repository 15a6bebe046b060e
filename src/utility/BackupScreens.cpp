/*
 * The Backup and Restore screens share TArchivePlaceScreen. Its constructor builds the drive text,
 * a list of places ending in "Browse...", an optional note, a button row whose OK reads "&Begin",
 * and a status bar. FormActivate selects the first place and only then marks the list ready. From
 * then on, choosing an entry shows its folder or opens a folder dialog. accept runs the operation
 * in TForm_Status and then closes. The two derived screens differ only in the texts they pass:
 * mode 0 backs up and mode 1 restores.
 */
#include "utility/BackupScreens.h"

#include "data/Connection.h"
#include "data/Dialogs.h"
#include "platform/WindowPositionKeeper.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "utility/BackupPlaces.h"
#include "utility/ScheduledBackup.h"
#include "utility/StatusWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Backup *Form_Backup = nullptr;
TForm_Restore *Form_Restore = nullptr;

namespace {

// Browse is recognised by this text together with having no item data. Folders the user picks are
// inserted with data, so they never count as Browse.
const QString BrowseEntry = QStringLiteral("Browse...");
constexpr int FormWidth = 680;
constexpr int FormHeight = 458;

const TScreenDescription &BackupScreen()
{
    static const TScreenDescription d {.code = ScreenCode_Backup,
        .name = QStringLiteral("TForm_Backup"),
        .title = QStringLiteral("Backup"),
        .helpContext = 183,
        .helpPage = QStringLiteral("backup")};
    return d;
}

const TScreenDescription &RestoreScreen()
{
    static const TScreenDescription d {.code = ScreenCode_Restore,
        .name = QStringLiteral("TForm_Restore"),
        .title = QStringLiteral("Restore"),
        .helpContext = 184,
        .helpPage = QStringLiteral("restore")};
    return d;
}

QLabel *AddDriveText(QWidget *screen, QVBoxLayout *page, const TArchivePlaceTexts &texts)
{
    // The heading label comes first, then a bold, mouse-selectable label named from the texts;
    // ChosenFolder reads its text back.
    page->addWidget(new QLabel(texts.heading, screen));
    auto *text = new QLabel(screen);
    text->setObjectName(QString::fromLatin1(texts.driveTextName));
    text->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->addWidget(text);
    return text;
}

// The restore never overwrites the data folder: it is renamed aside first.
QString SafetyCopyNoteText()
{
    // The date and time placeholders are shown literally; only the data path is filled in.
    return QStringLiteral("Before the restored data takes its place, the data as it is now is kept in\n")
        + QDir::toNativeSeparators(QDir::cleanPath(ProgramDataPath)) + QStringLiteral(".before-restore-<date>-<time>");
}

// The nightly timer's last run, so the owner sees a failed night without reading its log.
QString AutomaticBackupNoteText(const TScheduledBackupOutcome &last)
{
    // An invalid time means no automatic run has been recorded.
    if (!last.when.isValid())
        return QStringLiteral("No automatic backup has run yet. The nightly backup is turned on with\n"
                              "systemctl --user enable --now pelidor-backup.timer");
    const QString when = last.when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (last.succeeded)
        return QStringLiteral("Last automatic backup: %1, succeeded.").arg(when);
    return QStringLiteral("Last automatic backup: %1, FAILED.\n%2").arg(when, last.text);
}

} // namespace

TArchivePlaceScreen::TArchivePlaceScreen(
    const TScreenDescription &description, const TArchivePlaceTexts &texts, QWidget *parent)
    : TScreenDialog(description, parent), m_texts(texts)
{
    const TraceScope trace(TraceName(QStringLiteral("FormCreate")));
    auto *page = new QVBoxLayout(this);
    DriveText = AddDriveText(this, page, texts);
    page->addSpacing(12);
    DriveListLabel = new QLabel(texts.listLabel, this);
    page->addWidget(DriveListLabel);
    DriveComboBox = new QComboBox(this);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    DriveListLabel->setBuddy(DriveComboBox);
    page->addWidget(DriveComboBox);
    // The list is filled before the signal is connected, so adding the first item cannot reach
    // DriveComboBoxChange.
    fillDriveList();
    connect(DriveComboBox, &QComboBox::currentIndexChanged, this, &TArchivePlaceScreen::DriveComboBoxChange);
    // Note stays null when the text is empty. TForm_Backup uses Note directly, which holds only
    // because AutomaticBackupNoteText never returns an empty string.
    if (!texts.note.isEmpty()) {
        Note = new QLabel(texts.note, this);
        Note->setWordWrap(true);
        page->addSpacing(12);
        page->addWidget(Note);
    }
    page->addStretch();
    AddButtonRow(page);
    Buttons.BitBtn_Ok->setText(QStringLiteral("&Begin"));
    Buttons.BitBtn_Ok->setToolTip(texts.okHint);
    Buttons.HelpBtn->setProperty("helpContext", description.helpContext);
    qivStatus1 = AddStatusBar(page);
    resize(FormWidth, FormHeight);
    // mid(1) drops the first character, e.g. "TForm_Backup" becomes "Form_Backup", the same key
    // the destructor saves under.
    WindowPositionKeeper::Restore(this, description.name.mid(1));
}

TArchivePlaceScreen::~TArchivePlaceScreen()
{
    WindowPositionKeeper::Save(this, Description().name.mid(1));
}

void TArchivePlaceScreen::fillDriveList()
{
    for (const TBackupPlace &place : BackupPlaces())
        DriveComboBox->addItem(place.caption, place.folder);
    DriveComboBox->addItem(BrowseEntry);
}

QString TArchivePlaceScreen::ChosenFolder() const
{
    return DriveText->text();
}

void TArchivePlaceScreen::showFolder(const QString &folder)
{
    DriveText->setText(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

void TArchivePlaceScreen::FormActivate()
{
    // The count less one leaves out Browse...; with none left, nothing is selected and the drive
    // text stays empty.
    const int places = DriveComboBox->count() - 1; // Browse... is no place
    if (places > 0) {
        showFolder(DriveComboBox->itemData(0).toString());
        DriveComboBox->setCurrentIndex(0);
    }
    // With more than one place the label becomes plural, e.g. "Available Destination Drives".
    if (places > 1)
        DriveListLabel->setText(m_texts.listLabel + QLatin1Char('s'));
    DriveListReady = true;
}

void TArchivePlaceScreen::DriveComboBoxChange(int index)
{
    const TraceScope trace(TraceName(QStringLiteral("DriveComboBoxChange")));
    // Changes are ignored while CurrentScreenCode is 0, before FormActivate has set
    // DriveListReady, and for index -1.
    if (CurrentScreenCode == 0 || !DriveListReady || index < 0)
        return;
    if (DriveComboBox->itemText(index) == BrowseEntry && !DriveComboBox->itemData(index).isValid()) {
        browseForFolder();
        return;
    }
    // Remembered so that a cancelled Browse can go back to this entry.
    m_lastPlace = index;
    showFolder(DriveComboBox->itemData(index).toString());
}

void TArchivePlaceScreen::browseForFolder()
{
    const QString folder = Dialogs().chooseFolder(windowTitle(), ChosenFolder());
    // The blocker keeps the index changes below from re-entering DriveComboBoxChange and opening
    // the dialog again.
    const QSignalBlocker quiet(DriveComboBox);
    if (folder.isEmpty()) {
        DriveComboBox->setCurrentIndex(m_lastPlace);
        return;
    }
    // A chosen folder becomes an entry of its own, just above Browse...
    const int browse = DriveComboBox->count() - 1;
    DriveComboBox->insertItem(browse, QDir::toNativeSeparators(folder), folder);
    DriveComboBox->setCurrentIndex(browse);
    m_lastPlace = browse;
    showFolder(folder);
}

TForm_Backup::TForm_Backup(QWidget *parent)
    : TArchivePlaceScreen(BackupScreen(),
        {"StaticText_Destination", QStringLiteral("Backup Destination"), QStringLiteral("Available Destination Drive"),
            QStringLiteral("Start backup process"), 0, AutomaticBackupNoteText(LastScheduledBackup())},
        parent),
      m_pointer(Form_Backup, this)
{
    // These aliases point at the base labels and are set after the base constructor has created
    // them.
    StaticText_Destination = DriveText;
    AutomaticBackupText = Note;
    AutomaticBackupText->setObjectName(QStringLiteral("AutomaticBackupText"));
    const TScheduledBackupOutcome last = LastScheduledBackup();
    // Maroon marks only a recorded run that failed; no run at all keeps the default colour.
    if (last.when.isValid() && !last.succeeded)
        AutomaticBackupText->setStyleSheet(QStringLiteral("color: maroon;"));
}

TForm_Restore::TForm_Restore(QWidget *parent)
    : TArchivePlaceScreen(RestoreScreen(),
        {"StaticText_Source", QStringLiteral("Restore Source"), QStringLiteral("Available Source Drive"),
            QStringLiteral("Start restore process"), 1, SafetyCopyNoteText()},
        parent),
      m_pointer(Form_Restore, this)
{
    StaticText_Source = DriveText;
}

void TArchivePlaceScreen::accept()
{
    // The operation runs before QDialog::accept, so the screen stays open until the progress
    // window is closed.
    runOperation();
    QDialog::accept();
}

void TArchivePlaceScreen::runOperation()
{
    // The progress window takes the screen's parent, not the screen, and is deleted as soon as
    // exec returns.
    auto *status = new TForm_Status(parentWidget());
    const bool restore = m_texts.operationMode == 1;
    // A backup copies the database consistently while it stays open; a restore replaces
    // it, so the program lets go of it meanwhile.
    if (restore)
        CloseDatabase();
    status->OperationMode = m_texts.operationMode;
    status->exec();
    delete status;
    if (restore) {
        // A failure to reopen the database after a restore is swallowed here, and the screen still
        // closes.
        try {
            OpenDatabase(DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath));
        } catch (const std::exception &) {
            // The main window's status bar then reads " Logon Failure...".
        }
    }
    QApplication::processEvents();
}
