/*
 * Checks, for six control screens, that the main window's action for each screen is enabled and
 * that its caption is among the enabled side bar items. Each row builds its own test home and
 * database and closes the database so the window opens its own connection. It also points the
 * global debug module at a local one for the window's lifetime.
 */
#include "TestDatabase.h"

#include "app/MainWindow.h"
#include "data/Connection.h"
#include "platform/OutlookBar.h"
#include "trace/DebugModule.h"

#include <QAction>
#include <QtTest>

#include <memory>

// The main window offers the finished control screens from its menu, tool bar and side
// bar.
class TestControlCommands : public QObject
{
    Q_OBJECT

private slots:
    void controlScreenCommandsAreEnabled_data();
    void controlScreenCommandsAreEnabled();
};

void TestControlCommands::controlScreenCommandsAreEnabled_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("sideBarItem");
    QTest::newRow("business") << "Business1"
                              << "Business";
    QTest::newRow("tax category") << "TaxCategory1"
                                  << "Tax Category";
    QTest::newRow("customer fields") << "UserDefinedCustomerfields1"
                                     << "Customer Fields";
    QTest::newRow("project fields") << "UserDefinedProjectfields1"
                                    << "Project Fields";
    QTest::newRow("vendor fields") << "UserDefinedVendorfields1"
                                   << "Vendor Fields";
    QTest::newRow("commission fields") << "UserDefinedCommissionfields1"
                                       << "Commission Fields";
}

void TestControlCommands::controlScreenCommandsAreEnabled()
{
    QFETCH(QString, component);
    QFETCH(QString, sideBarItem);
    TestHome home;
    TestDatabase db(home);
    CloseDatabase(); // the main window connects by itself
    TDataModule_Debug debug(QStringList {QStringLiteral("pelidor")});
    // The global points at a stack object, so it is reset to null below, after the form scoped by
    // the braces has been destroyed.
    DataModule_Debug = &debug;
    {
        TPLDMainForm form;
        QVERIFY(form.Action(component)->isEnabled());

        OutlookBar *bar = form.SideBar();
        QStringList enabledItems;
        // Gathers enabled items from every group; on failure the message lists them joined by |.
        for (int group = 0; group < bar->groupCount(); ++group) {
            const QStringList items = bar->groupItems(group);
            for (int item = 0; item < items.size(); ++item)
                if (bar->isItemEnabled(group, item))
                    enabledItems << items.at(item);
        }
        QVERIFY2(enabledItems.contains(sideBarItem), qPrintable(enabledItems.join(u'|')));
    }
    DataModule_Debug = nullptr;
}

QTEST_MAIN(TestControlCommands)
#include "tst_control_commands.moc"
