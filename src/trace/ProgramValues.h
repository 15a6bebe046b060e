#pragma once

#include <array>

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

// The catalogue screens that open on the plain or on the template tables.
enum class TTemplateScreen { Species, Pose, Action, Material, Measure };

// TemplateMode: one flag per catalogue screen, 1 while it edits the template tables and 0
// for the plain ones. The opener of a screen sets its flag before creating it; the flag
// keeps its value after the screen closes.
inline std::array<int, 5> TemplateModes {};
inline int &TemplateMode(TTemplateScreen screen)
{
    return TemplateModes.at(static_cast<size_t>(screen));
}
