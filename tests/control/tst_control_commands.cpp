#include "TestDatabase.h"

#include "app/MainWindow.h"
#include "data/Connection.h"
#include "platform/OutlookBar.h"
#include "trace/DebugModule.h"

#include <QAction>
#include <QtTest>

#include <memory>

// The main window offers the business and tax-category screens from its menu, tool bar
// and side bar.
class TestControlCommands : public QObject
{
    Q_OBJECT

private slots:
    void businessAndTaxCategoryCommandsAreEnabled();
};

void TestControlCommands::businessAndTaxCategoryCommandsAreEnabled()
{
    TestHome home;
    TestDatabase db(home);
    CloseDatabase(); // the main window connects by itself
    TDataModule_Debug debug(QStringList {QStringLiteral("pelidor")});
    DataModule_Debug = &debug;
    {
        TPLDMainForm form;
        QVERIFY(form.Action(QStringLiteral("Business1"))->isEnabled());
        QVERIFY(form.Action(QStringLiteral("TaxCategory1"))->isEnabled());

        OutlookBar *bar = form.SideBar();
        QStringList enabledItems;
        for (int group = 0; group < bar->groupCount(); ++group) {
            const QStringList items = bar->groupItems(group);
            for (int item = 0; item < items.size(); ++item)
                if (bar->isItemEnabled(group, item))
                    enabledItems << items.at(item);
        }
        QVERIFY(enabledItems.contains(QStringLiteral("Business")));
        QVERIFY(enabledItems.contains(QStringLiteral("Tax Category")));
    }
    DataModule_Debug = nullptr;
}

QTEST_MAIN(TestControlCommands)
#include "tst_control_commands.moc"
