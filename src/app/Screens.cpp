/*
 * Maps command component names to functions that create their screens. The table is built once, on
 * the first lookup, and an unknown name yields a default-constructed ScreenFactory.
 * InstallChildScreens separately fills the customer screen's hook for opening projects.
 */
#include "app/Screens.h"

#include "control/ControlBusiness.h"
#include "control/ControlGraphic.h"
#include "control/ControlMaterialMeasure.h"
#include "control/ControlPoseAction.h"
#include "control/ControlSpecies.h"
#include "control/ControlTaxCategory.h"
#include "control/ControlText.h"
#include "control/ControlUserDefinition.h"
#include "purchasing/SuppliesAcquire.h"
#include "purchasing/SuppliesOnHand.h"
#include "records/Commission.h"
#include "records/Customer.h"
#include "records/Project.h"
#include "records/Vendor.h"
#include "reports/ReportSelection.h"
#include "utility/BackupScreens.h"
#include "utility/ExportScreen.h"

#include <QHash>

namespace {

// One line per screen: the command's component name and how to create its screen.
QHash<QString, ScreenFactory> buildFactories()
{
    // QHash::insert replaces an entry with the same key, so a later line, including a report
    // command, would override an earlier screen of that name.
    QHash<QString, ScreenFactory> factories;
    factories.insert(QStringLiteral("Customer1"), [](QWidget *parent) { return new TForm_Customer(parent); });
    factories.insert(QStringLiteral("Vendor1"), [](QWidget *parent) { return new TForm_Vendor(parent); });
    factories.insert(QStringLiteral("Commission1"), [](QWidget *parent) { return new TForm_Commission(parent); });
    // Plain and template entries open the same screens; the command sets the screen's
    // TemplateMode flag.
    for (const char *prefix : {"Species", "SpeciesTemplate"})
        factories.insert(QString::fromLatin1(prefix) + QLatin1Char('1'),
            [](QWidget *parent) { return new TForm_ControlSpecies(parent); });
    for (const char *prefix : {"Pose", "PoseTemplate"})
        factories.insert(QString::fromLatin1(prefix) + QLatin1Char('1'),
            [](QWidget *parent) { return new TForm_ControlPose(parent); });
    for (const char *prefix : {"Action", "ActionTemplate"})
        factories.insert(QString::fromLatin1(prefix) + QLatin1Char('1'),
            [](QWidget *parent) { return new TForm_ControlAction(parent); });
    for (const char *prefix : {"Material", "MaterialTemplate"})
        factories.insert(QString::fromLatin1(prefix) + QLatin1Char('1'),
            [](QWidget *parent) { return new TForm_ControlMaterial(parent); });
    for (const char *prefix : {"Measure", "MeasureTemplate"})
        factories.insert(QString::fromLatin1(prefix) + QLatin1Char('1'),
            [](QWidget *parent) { return new TForm_ControlMeasure(parent); });
    factories.insert(
        QStringLiteral("GraphicMenuItem"), [](QWidget *parent) { return new TForm_ControlGraphic(parent); });
    factories.insert(QStringLiteral("TextMenuItem"), [](QWidget *parent) { return new TForm_ControlText(parent); });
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
    factories.insert(
        QStringLiteral("SuppliesOnHand1"), [](QWidget *parent) { return new TForm_SuppliesOnHand(parent); });
    factories.insert(
        QStringLiteral("SuppliesAcquire1"), [](QWidget *parent) { return new TForm_SuppliesAcquire(parent); });
    factories.insert(QStringLiteral("Backup1"), [](QWidget *parent) { return new TForm_Backup(parent); });
    factories.insert(QStringLiteral("Restore1"), [](QWidget *parent) { return new TForm_Restore(parent); });
    factories.insert(QStringLiteral("Export1"), [](QWidget *parent) { return new TForm_Export(parent); });
    // The report screens: one class, a member per command.
    for (const TReportSelectionDescription &member : ReportSelectionMembers()) {
        // Only the code is captured, by value, and the member is looked up again through
        // ReportSelectionMember when the screen is created. The lambda therefore keeps no
        // reference to the loop's element.
        const int code = member.screen.code;
        factories.insert(member.command,
            [code](QWidget *parent) { return new TForm_ReportSelection(ReportSelectionMember(code), parent); });
    }
    return factories;
}

} // namespace

ScreenFactory ScreenFactoryFor(const QString &component)
{
    // A function-local static: built on the first call, with initialisation the language makes
    // thread-safe, and reused after that.
    static const QHash<QString, ScreenFactory> factories = buildFactories();
    // An unknown component gives QHash's default-constructed value rather than an error.
    return factories.value(component);
}

void InstallChildScreens()
{
    // The customer screen creates its project screen only through this static member, which is
    // assigned here where both screens' headers are included.
    TForm_Customer::ProjectScreen = [](QWidget *parent) { return new TForm_Project(parent); };
}
