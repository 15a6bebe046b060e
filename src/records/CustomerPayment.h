#pragma once

#include "data/CustomerPayment.h"
#include "screens/ScreenDialog.h"

class DBComboBox;
class DBDateTimePicker;
class QLineEdit;
class QPushButton;
class TDataGrid;
class TField;

// "Customer Payment": one payment of the current customer spread over the customer's
// projects in a grid, applied all at once, with receipts for the marked projects.
class TForm_CustomerPayment : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_CustomerPayment(QWidget *parent = nullptr);
    ~TForm_CustomerPayment() override;

    double ApplyTotal() const { return m_tally.applyTotal; }
    int ReceiptCount() const { return m_tally.receiptCount; }

    void wwDBEdit_AmtExit();
    void wwDBGrid_CustomerPaymentFieldChanged(TField *field);
    void wwDBGrid_CustomerPaymentUpdateFooter();
    void Button_ApplyAllClick() { QuickSet(TQuickSetMode::ApplyAll); }
    void Button_50AllClick() { QuickSet(TQuickSetMode::HalfAll); }
    void Button_ClearAllClick() { QuickSet(TQuickSetMode::ClearAll); }
    void Button_RefreshClick();
    void BitBtn_OkClick();
    void PrintBtnClick();

    TDataGrid *wwDBGrid_CustomerPayment = nullptr;
    QPushButton *Button_ApplyAll = nullptr;
    QPushButton *Button_50All = nullptr;
    QPushButton *Button_ClearAll = nullptr;
    QPushButton *Button_Refresh = nullptr;
    QLineEdit *wwDBEdit_Amt = nullptr;
    DBComboBox *wwDBComboBox_Method = nullptr;
    QLineEdit *wwDBEdit_Description = nullptr;
    DBDateTimePicker *wwDBDateTimePicker_Payment = nullptr;
    QPushButton *PrintBtn = nullptr;

private:
    TScreenPointer<TForm_CustomerPayment> m_pointer;

    void buildGrid(QBoxLayout *page);
    void buildQuickButtons(QBoxLayout *page);
    void buildPaymentFields(QBoxLayout *page);
    void buildButtons(QBoxLayout *page);
    void openDataSets();
    void FormActivate() override;
    void QuickSet(TQuickSetMode mode);
    bool ValidateAmount();
    // Applies the spread; false (the user told why) when nothing could be applied.
    bool ProcessPayment(QStringList &selectedProjectKeys);
    void ReadBalancesAgain();
    double AmountValue() const;
    void SetAmountText(double amount);
    void showPrintState();

    TQuickSetTally m_tally;
    // The lines as validated: exactly these are applied.
    QList<TCustomerPaymentLine> m_lines;
};

inline TForm_CustomerPayment *Form_CustomerPayment = nullptr;

// Makes the Customer screen's "Pa&yment" button open this screen.
void InstallCustomerPaymentScreen();
