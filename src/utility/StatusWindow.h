#pragma once

#include "platform/BackupArchive.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

// The progress window of a backup or a restore. It runs its operation on its first
// activation through the archive component, whose events it shows; the component's
// handlers let pending window messages run, so the window stays responsive and Abort
// acts in the middle of the work. It refuses to close until the operation has ended
// and its message has been shown.
class TForm_Status : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Status(QWidget *parent = nullptr);
    ~TForm_Status() override;

    int OperationMode = 0; // 0 backup, 1 restore
    bool AbortRequested = false;
    bool Finished = false;
    bool Minimised = false;
    QDateTime StartTime;
    int ResultCode = 0;

    void Finish();
    void AbortButtonClick();
    // Where the restore kept the data folder as it was; empty after a backup.
    const QString &SafetyCopy() const { return m_safetyCopy; }

    // The component's event handlers.
    void UBackupStatistic(const TBackupStatistic &statistic, bool &cancel);
    void UBackupNextBlock(const QString &file, qint64 done, qint64 total);
    void UBackupNextDisk(int disk, TReaction &answer);
    void UBackupCantOpenFile(const QString &file, TReaction &answer);
    void UBackupCantReadFromFile(const QString &file, TReaction &answer);
    void UBackupStartFileScan(const QString &folder, TReaction &answer);
    void UBackupScanNextDir(const QString &folder, TReaction &answer);
    void UBackupScanNextFile(const QString &file, TReaction &answer);
    void UBackupEndFileScan(TReaction &answer);

    TUBackPro UBackup;
    QProgressBar *Animate = nullptr; // busy while the files are listed or copied
    QLabel *CurrentFileHdg = nullptr;
    QLabel *CurrentDirectoryLabel = nullptr;
    QLabel *CurrentFileLabel = nullptr;
    QProgressBar *FileProgressBar = nullptr;
    QLabel *TimeProcessedLabel = nullptr;
    QLabel *TimeRemainingLabel = nullptr;
    QLabel *BytesProcessedLabel = nullptr;
    QLabel *BytesRemainingLabel = nullptr;
    QLabel *DisksLabel = nullptr;
    QLabel *CompressionLabel = nullptr;
    QLabel *SpeedLabel = nullptr;
    QLabel *PercentLabel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *AbortButton = nullptr;
    QStatusBar *StatusBar = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery and FormClose
    void changeEvent(QEvent *event) override;

private:
    void FormActivate();
    void StartBackup();
    void StartRestore();
    void RunOperation(const std::function<int()> &operation);
    void connectEvents();
    void reserveRoom();
    void buildControls();
    void startAnimation(const char *animation);
    void stopAnimation();
    void hideProgress();
    void setStatusText(const QString &text);
    QString prompterCaption() const;
    TReaction askAboutFile(const QString &problem, const QString &file);

    QString m_destination; // of a backup
    QString m_safetyCopy;
    QStringList m_restoreChanges;
    QString m_baseTitle;
};

extern TForm_Status *Form_Status;
