/*
 * Checks the business table for a name and, at most once per settings file, opens the Business
 * screen with the first-start guide line through the shared command runner.
 */
#include "app/FirstStart.h"

#include "app/MainCommands.h"
#include "app/MainWindow.h"
#include "control/ControlBusiness.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "trace/ProgramValues.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString shownKey = QStringLiteral("Start/BusinessGuideShown");

} // namespace

bool ShopHasNoBusinessName(QSqlDatabase db)
{
    const QString sql = QStringLiteral("SELECT BUSINESS_NAME FROM CONTROL_BUSINESS");
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    // Any row with a non-blank name means the shop is not new; no rows, or only blank names, count
    // as new.
    while (query.next()) {
        if (!query.value(0).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

void GuideFirstStart(QWidget *parent)
{
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    // The stored flag is checked first, so once it is set the database is not queried here again.
    if (ini.value(shownKey).toBool() || !ShopHasNoBusinessName(PldDatabase()))
        return;
    // The flag is written before the screen opens, so it stays set even if the screen is closed
    // unfilled or the command is missing.
    ini.setValue(shownKey, true);
    ini.sync();
    const MainCommand *command = FindMainCommand(QStringLiteral("Business1"));
    if (!command)
        return;
    RunScreenCommand(
        *command,
        [](QWidget *screenParent) {
            auto *screen = new TForm_ControlBusiness(screenParent);
            screen->ShowGuideLine(FirstStartLine);
            return screen;
        },
        parent);
}
