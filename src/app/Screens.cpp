#include "app/Screens.h"

#include "control/ControlBusiness.h"
#include "control/ControlTaxCategory.h"
#include "control/ControlUserDefinition.h"
#include "records/Customer.h"
#include "utility/BackupScreens.h"
#include "utility/ExportScreen.h"

#include <QHash>

namespace {

// One line per screen: the command's component name and how to create its screen.
QHash<QString, ScreenFactory> buildFactories()
{
    QHash<QString, ScreenFactory> factories;
    factories.insert(QStringLiteral("Customer1"), [](QWidget *parent) { return new TForm_Customer(parent); });
    factories.insert(QStringLiteral("Business1"), [](QWidget *parent) { return new TForm_ControlBusiness(parent); });
    factories.insert(
        QStringLiteral("TaxCategory1"), [](QWidget *parent) { return new TForm_ControlTaxCategory(parent); });
    factories.insert(QStringLiteral("UserDefinedCustomerfields1"),
        [](QWidget *parent) { return new TForm_ControlUserCustomer(parent); });
    factories.insert(QStringLiteral("UserDefinedProjectfields1"),
        [](QWidget *parent) { return new TForm_ControlUserProject(parent); });
    factories.insert(QStringLiteral("UserDefinedVendorfields1"),
        [](QWidget *parent) { return new TForm_ControlUserVendor(parent); });
    factories.insert(QStringLiteral("UserDefinedCommissionfields1"),
        [](QWidget *parent) { return new TForm_ControlUserCommission(parent); });
    factories.insert(QStringLiteral("Backup1"), [](QWidget *parent) { return new TForm_Backup(parent); });
    factories.insert(QStringLiteral("Restore1"), [](QWidget *parent) { return new TForm_Restore(parent); });
    factories.insert(QStringLiteral("Export1"), [](QWidget *parent) { return new TForm_Export(parent); });
    return factories;
}

} // namespace

ScreenFactory ScreenFactoryFor(const QString &component)
{
    static const QHash<QString, ScreenFactory> factories = buildFactories();
    return factories.value(component);
}
