#pragma once

#include "screens/ScreenDialog.h"

class QComboBox;
class QLabel;
class TqivStatus;

// What sets the Backup screen apart from the Restore screen.
struct TArchivePlaceTexts
{
    const char *driveTextName; // "StaticText_Destination"
    QString heading; // "Backup Destination"
    QString listLabel; // "Available Destination Drive"
    QString okHint; // "Start backup process"
    int operationMode; // the progress window's OperationMode
    QString note; // a line under the list, empty for none
};

// The Backup and Restore screens: the place the archive goes to or comes from, chosen
// from the places a user keeps backups or any folder ("Browse..."), and "&Begin", which
// runs the operation in the progress window and closes the screen.
class TArchivePlaceScreen : public TScreenDialog
{
    Q_OBJECT
public:
    ~TArchivePlaceScreen() override;

    // The folder the drive text shows.
    QString ChosenFolder() const;
    void DriveComboBoxChange(int index);

    QLabel *DriveText = nullptr;
    QLabel *DriveListLabel = nullptr;
    QComboBox *DriveComboBox = nullptr;
    QLabel *Note = nullptr;
    TqivStatus *qivStatus1 = nullptr;
    bool DriveListReady = false;

protected:
    TArchivePlaceScreen(const TScreenDescription &description, const TArchivePlaceTexts &texts, QWidget *parent);
    void FormActivate() override;
    // "&Begin": the base traces BitBtn_OkClick and then accepts; the operation runs here.
    void accept() override;

private:
    void fillDriveList();
    void browseForFolder();
    void showFolder(const QString &folder);
    void runOperation();

    TArchivePlaceTexts m_texts;
    int m_lastPlace = 0; // the entry to go back to when Browse... is cancelled
};

class TForm_Backup : public TArchivePlaceScreen
{
    Q_OBJECT
public:
    explicit TForm_Backup(QWidget *parent = nullptr);

    QLabel *StaticText_Destination = nullptr;
    QLabel *AutomaticBackupText = nullptr; // when the nightly backup last ran, and how it went

private:
    TScreenPointer<TForm_Backup> m_pointer;
};

class TForm_Restore : public TArchivePlaceScreen
{
    Q_OBJECT
public:
    explicit TForm_Restore(QWidget *parent = nullptr);

    QLabel *StaticText_Source = nullptr; // Note says where the data as it is now is kept

private:
    TScreenPointer<TForm_Restore> m_pointer;
};

extern TForm_Backup *Form_Backup;
extern TForm_Restore *Form_Restore;
