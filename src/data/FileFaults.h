#pragma once

#include <QString>

// Why a file cannot be written, in the user's words: "the folder is read-only", "the disk
// is full", "the folder ... does not exist", "... is not a folder"; empty when none of
// these is found (the system's own text then tells the rest).
QString FileWriteFault(const QString &filePath);

// "Cannot <verb> file "<path>": <reason>. <system text>", the reason left out when none is
// found. Every failed write of a file of the data folder is told this way.
QString CannotWriteFileMessage(const QString &verb, const QString &filePath, const QString &systemText);
