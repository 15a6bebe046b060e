#pragma once

#include <QString>

// The data folder (ProgramDataPath) as the data layer writes into it. It is always an
// absolute path ending in '/': a folder that was never set, or a relative one, would put
// the shop's files into whatever folder the program was started from, so both are
// refused with EPelidor.

// Sets ProgramDataPath, refusing an empty or relative folder.
void SetDataFolder(const QString &folder);
// ProgramDataPath; refuses when it is empty or relative.
QString DataFolder();
// A file of the data folder.
QString DataFolderFile(const QString &name);
