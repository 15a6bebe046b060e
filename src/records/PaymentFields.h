#pragma once

#include <QStringList>

class DBComboBox;
class DBDateTimePicker;

// "Amex", "Cash", "Check", "Discover", "Mastercard", "Visa".
QStringList PaymentMethods();

// The method list and the date-time picker of a payment, dressed the same on the project's
// "Payment" page and on the Customer Payment screen: the usual methods sorted, any other
// typed in; two-digit years from 1950, the calendar's years from ten years back.
void DressPaymentMethodList(DBComboBox *methods);
void DressPaymentDateTimePicker(DBDateTimePicker *picker);
