/*
 * Holds the fixed list of payment methods. Applies identical settings to a payment-method combo
 * box and a payment date-time picker, so every place that takes a payment behaves alike.
 */
#include "records/PaymentFields.h"

#include "platform/DBComboBox.h"
#include "platform/DBDateTimePicker.h"
#include "trace/ProgramClock.h"

#include <QDate>

QStringList PaymentMethods()
{
    return {QStringLiteral("Amex"), QStringLiteral("Cash"), QStringLiteral("Check"), QStringLiteral("Discover"),
        QStringLiteral("Mastercard"), QStringLiteral("Visa")};
}

void DressPaymentMethodList(DBComboBox *methods)
{
    methods->SetStyle(DBComboBox::ListStyle::Typed);
    methods->SetSorted(true);
    methods->SetItems(PaymentMethods());
}

void DressPaymentDateTimePicker(DBDateTimePicker *picker)
{
    picker->SetCenturyStart(1950);
    picker->SetPopupYearStart(ProgramToday().year() - 10);
    picker->SetShowTime(true);
}
