/*
 * Lists every screen as data for table-driven tests. Each ScreenEntry pairs a test-row name with
 * the screen's class name, a factory that creates a new screen, a getter for the program's global
 * pointer to it, and the tables it reads while opening. An entry can also carry a different OK
 * button caption and hint. Entry builds an entry and deduces the screen type from that global
 * pointer, and WithOk returns a copy carrying the special OK button. Screens builds the list once
 * and hands out the same list on every call.
 */
#pragma once

// Every screen of the program built on the kit, for the tests that go through them all.

#include "control/ControlBusiness.h"
#include "control/ControlMaterialMeasure.h"
#include "control/ControlPoseAction.h"
#include "control/ControlSpecies.h"
#include "control/ControlTaxCategory.h"
#include "control/ControlUserDefinition.h"
#include "purchasing/SuppliesAcquire.h"
#include "purchasing/SuppliesOnHand.h"
#include "records/Commission.h"
#include "records/Customer.h"
#include "records/CustomerPayment.h"
#include "records/Project.h"
#include "records/Vendor.h"
#include "utility/ApplicationNotes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace screen_test {

struct ScreenEntry
{
    // Every entry points this at a string literal, so it stays valid for the whole run.
    const char *row;
    QString className;
    // Creates a new screen on each call with plain new, so the caller owns the result.
    std::function<TScreenDialog *()> open;
    // Reads the global when called, not when the list is built, so a test sees the pointer as it
    // is at that moment.
    std::function<const void *()> globalPointer;
    QStringList tables; // each one read while the screen opens
    // A screen whose OK does more than post and close says so on the button; empty: the
    // common "&OK", "Accept information and close screen".
    QString okCaption {};
    QString okHint {};
};

// Screen is deduced from the global's type. global is a reference to the program's global variable
// itself, so capturing it by reference stays valid for the program's lifetime, and the factory
// lambda needs no captures.
template <class Screen> ScreenEntry Entry(const char *row, const char *className, Screen *&global, QStringList tables)
{
    // The class name goes through fromLatin1, so it must be plain ASCII or Latin-1 text.
    return {row, QString::fromLatin1(className), [] { return new Screen; }, [&global] { return global; },
        std::move(tables)};
}

// Takes the entry by value and returns the changed copy, so it can wrap an Entry(...) call
// directly inside the list initializer.
inline ScreenEntry WithOk(ScreenEntry entry, const QString &caption, const QString &hint)
{
    entry.okCaption = caption;
    entry.okHint = hint;
    return entry;
}

// The function-local static is built on the first call, after the program's globals exist, and
// C++11 makes that initialization run once even across threads. Returning a const reference avoids
// copying the std::function members.
inline const QList<ScreenEntry> &Screens()
{
    // Only the customer payment entry goes through WithOk; every other entry keeps the default OK
    // caption and hint.
    static const QList<ScreenEntry> screens {
        Entry("business", "TForm_ControlBusiness", Form_ControlBusiness, {QStringLiteral("CONTROL_BUSINESS")}),
        // The plain species screen also reads the template list.
        Entry("species", "TForm_ControlSpecies", Form_ControlSpecies,
            {QStringLiteral("CONTROL_SPECIES"), QStringLiteral("CONTROL_SPECIES_TEMPLATE")}),
        Entry("pose", "TForm_ControlPose", Form_ControlPose,
            {QStringLiteral("CONTROL_SPECIES"), QStringLiteral("CONTROL_POSE")}),
        Entry("action", "TForm_ControlAction", Form_ControlAction,
            {QStringLiteral("CONTROL_SPECIES"), QStringLiteral("CONTROL_POSE"), QStringLiteral("CONTROL_ACTION")}),
        Entry("material", "TForm_ControlMaterial", Form_ControlMaterial,
            {QStringLiteral("CONTROL_SPECIES"), QStringLiteral("CONTROL_POSE"), QStringLiteral("CONTROL_MATERIAL")}),
        Entry("measure", "TForm_ControlMeasure", Form_ControlMeasure,
            {QStringLiteral("CONTROL_SPECIES"), QStringLiteral("CONTROL_POSE"), QStringLiteral("CONTROL_MEASURE")}),
        Entry("tax category", "TForm_ControlTaxCategory", Form_ControlTaxCategory,
            {QStringLiteral("CONTROL_TAX_CATEGORY")}),
        Entry("supplies on hand", "TForm_SuppliesOnHand", Form_SuppliesOnHand,
            {QStringLiteral("VENDOR"), QStringLiteral("SUPPLIES")}),
        Entry("supplies acquire", "TForm_SuppliesAcquire", Form_SuppliesAcquire,
            {QStringLiteral("VENDOR"), QStringLiteral("INVOICE"), QStringLiteral("INVOICE_PART"),
                QStringLiteral("CONTROL_TAX_CATEGORY")}),
        Entry("user customer fields", "TForm_ControlUserCustomer", Form_ControlUserCustomer,
            {QStringLiteral("CONTROL_USER_CUSTOMER")}),
        Entry("user project fields", "TForm_ControlUserProject", Form_ControlUserProject,
            {QStringLiteral("CONTROL_USER_PROJECT")}),
        Entry("user vendor fields", "TForm_ControlUserVendor", Form_ControlUserVendor,
            {QStringLiteral("CONTROL_USER_VENDOR")}),
        Entry("user commission fields", "TForm_ControlUserCommission", Form_ControlUserCommission,
            {QStringLiteral("CONTROL_USER_COMMISSION")}),
        // The customer screen opens three queries: the first and the last may fail.
        Entry("customer", "TForm_Customer", Form_Customer,
            {QStringLiteral("CUSTOMER"), QStringLiteral("CONTROL_USER_CUSTOMER"), QStringLiteral("CUSTOMER_USER")}),
        Entry("project", "TForm_Project", Form_Project,
            {QStringLiteral("PROJECT"), QStringLiteral("CONTROL_USER_PROJECT"), QStringLiteral("PROJECT_USER")}),
        Entry("vendor", "TForm_Vendor", Form_Vendor,
            {QStringLiteral("VENDOR"), QStringLiteral("CONTROL_USER_VENDOR"), QStringLiteral("VENDOR_USER")}),
        Entry("commission", "TForm_Commission", Form_Commission,
            {QStringLiteral("COMMISSION"), QStringLiteral("CONTROL_USER_COMMISSION"),
                QStringLiteral("COMMISSION_USER")}),
        WithOk(Entry("customer payment", "TForm_CustomerPayment", Form_CustomerPayment,
                   {QStringLiteral("PROJECT"), QStringLiteral("PROJECT_PAYMENT")}),
            QStringLiteral("&Ok"), QStringLiteral("Accept payment information")),
        Entry("note pad", "TForm_ApplicationNotes", Form_ApplicationNotes, {QStringLiteral("APPLICATION_NOTES")}),
    };
    return screens;
}

} // namespace screen_test
