#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The one way this program saves a file: the bytes go to a hidden temporary file beside
// the target (".NAME.saving-XXXXXX"), every write is checked, and Commit flushes the last
// buffer, syncs the file, closes it, renames it over the target and syncs the folder.
// Until Commit succeeds the earlier file stays as it was; a failure leaves no temporary
// file behind and gives the reason in ErrorText ("Cannot write file ...: the disk is
// full. No space left on device").
//
// It is a write-only QIODevice, so a writer of lines can write to it directly; its own
// buffer keeps small writes cheap. Qt's QSaveFile is not used: in Qt 6.4 its commit does
// not report a failed flush of the last buffer.
class TSafeFile : public QIODevice
{
    Q_OBJECT
public:
    explicit TSafeFile(const QString &target, QObject *parent = nullptr);
    ~TSafeFile() override; // an uncommitted temporary file is removed

    // Creates the temporary file; false with ErrorText when it cannot be created.
    bool Open();
    // Writes the rest of the buffer, syncs, closes and renames; false with ErrorText.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();

    const QString &Target() const { return m_target; }
    const QString &ErrorText() const { return m_errorText; }
    // The failure was a full disk (or quota).
    bool DiskFull() const { return m_diskFull; }
    qint64 BytesWritten() const { return m_written; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool writeOut(const char *data, qint64 size);
    bool flushBuffer();
    bool fail(const QString &verb, int error);
    void removeTemporary();

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QString m_errorText;
    bool m_diskFull = false;
    bool m_failed = false;
};

// Saves the bytes whole through TSafeFile; throws EPelidor with the reason.
void SaveFile(const QString &target, const QByteArray &bytes);

// What a copy through TSafeFile came to: which side failed and why.
struct TCopyResult
{
    bool ok = true;
    bool sourceUnreadable = false;
    bool diskFull = false;
    QString error;
};
TCopyResult SaveCopyOfFile(const QString &source, const QString &target);

// Makes the names in a folder lasting (after renames in it); the error number, 0 when done.
int SyncFolder(const QString &folder);

// Whether a file name is one a save left behind when it was cut off: this program's
// temporary names, and those Qt's QSaveFile gave text tables ("NAME.TXT.XXXXXX" beside
// "NAME.TXT", the same for .SCH).
bool IsSaveLeftOver(const QString &folder, const QString &fileName);
// Removes the left-overs of cut-off saves from the folder, those older than a minute
// (a younger one may be another process's save in progress).
void RemoveSaveLeftOvers(const QString &folder);

// For tests: makes saves fail the way a failing disk does. A write that would reach
// byte `failAtByte` of a file (counted from 0) fails with `error`; `failStep` names a later
// step that fails instead ("sync", "close", "rename"). Cleared by ClearSaveFaults.
struct TSaveFaults
{
    qint64 failAtByte = -1;
    QString failStep;
    int error = 0;
};
void SetSaveFaults(const TSaveFaults &faults);
void ClearSaveFaults();
