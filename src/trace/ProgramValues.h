#pragma once

#include <QString>
#include <QStringList>

// Program-wide values: set once by the main window at start (paths, locale characters,
// masks) or by the screens as they open (CurrentScreenCode), read everywhere.
inline QString ProgramPath;      // program home, ends in '/'
inline QString ProgramDataPath;  // ProgramPath + "DATA/"
inline QString ProgramTempPath;  // the system's temp folder, ends in '/'
inline QString ProgramHelpFile;  // the help index page
inline QString DecimalCharacter = QStringLiteral(".");
inline QString CurrencyCharacter = QStringLiteral("$");
inline QString ShortDateFormat = QStringLiteral("mm/dd/yyyy");
inline QString PictureMask7x2;
inline QString PictureMask7x4;
inline QString PictureMask3x2;
inline QString PictureMask3x3;
inline QString DiscountAmountSymbol = QStringLiteral("$");
inline QString DepositRequestAmountSymbol = QStringLiteral("$");
inline QStringList BusinessAddressLines;
inline QStringList CustomerAddressLines;
inline int CurrentScreenCode = 0;

// The settings file in the program home.
inline QString PelidorIniFile()
{
    return ProgramPath + QStringLiteral("Pelidor.INI");
}

// 1 while a species-to-measure screen edits the template tables, 0 for the plain ones.
inline int TemplateMode = 0;
