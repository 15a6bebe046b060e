#pragma once

#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

#include <functional>

class DBCheckBox;
class DBEdit;
class DBNavigator;
class DBRichEdit;
class DBText;
class IncrementalSearchBox;
class QLabel;
class QBoxLayout;
class QPushButton;
class QTabWidget;
class TDataGrid;
class TDataSet;
class TField;
class TqivStatus;
struct TTitleAttributes;

// "Customer Information": finds, edits and adds customers; the way to their projects
// and payments.
class TForm_Customer : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_Customer(QWidget *parent = nullptr);
    ~TForm_Customer() override;

    // The error box's line for a customer the database will not delete.
    static const QString DependentRecordsText;

    // The screens "&Project" and "Pa&yment" open, while they exist in this program.
    using ScreenFactory = std::function<QDialog *(QWidget *parent)>;
    static inline ScreenFactory ProjectScreen;
    static inline ScreenFactory PaymentScreen;

    int SortOrder() const { return m_sortOrder; }
    static QString SortedSql(int sortOrder);

    void LaunchSelectedProject();
    void BitBtn_PaymentClick();
    void wwDBGrid_CUSTOMERTitleButtonClick(const QString &fieldName);
    void wwIncrementalSearch_AfterSearch(IncrementalSearchBox *box);
    // Empties the three type-ahead boxes.
    void ClearSearches();
    // Shows the current customer's user fields again.
    void EvaluatewwDBGrid_ASCII_CUSTOMER_USER();
    // Grid enabled and search boxes shown only in browse mode.
    void ShowMode(bool browsing);
    void FocusLastName();
    void FocusFirstName();

    DBEdit *LastName = nullptr;
    DBEdit *FirstName = nullptr;
    QTabWidget *AddressPageControl = nullptr;
    DBCheckBox *UseSecondaryAddress = nullptr;
    TDataGrid *wwDBGrid_ASCII_CUSTOMER_USER = nullptr;
    DBRichEdit *wwDBRichEdit1 = nullptr;
    TDataGrid *wwDBGrid_CUSTOMER = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_LastName = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_FirstName = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Number = nullptr;
    DBText *EntryDate = nullptr;
    DBText *ModifyDate = nullptr;
    DBText *Outstanding = nullptr;
    DBNavigator *DBNavigator1 = nullptr;
    QPushButton *BitBtn_Project = nullptr;
    QPushButton *BitBtn_Payment = nullptr;
    TqivStatus *qivStatus1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TScreenPointer<TForm_Customer> m_pointer;

    void buildNameEdits();
    void buildAddressPages();
    void buildUserFieldGrid();
    void buildCustomerGrid();
    void buildBottomPanel(QBoxLayout *page);
    QWidget *addressPage(const QString &prefix);
    DBEdit *addEdit(const QString &column, const QString &hint, QWidget *parent);
    QLabel *addLabel(const QString &text, QWidget *buddy);
    void openDataSets();
    void FormActivate() override;
    void FormResize();
    void placeCustomerGrid();
    int wwDBGrid_CUSTOMERCalcTitleImage(const TField &field) const;
    void wwDBGrid_CUSTOMERCalcTitleAttributes(const TField &field, TTitleAttributes &attributes) const;
    bool browsing() const;
    void openChildScreen(const ScreenFactory &factory, const QString &traceFile);

    TDataSet &m_customer;
    TSearchGrid m_list;
    QWidget *m_upper = nullptr;
    QLabel *m_userFieldsLabel = nullptr;
    QLabel *m_notesLabel = nullptr;
    int m_sortOrder = 0;
};

inline TForm_Customer *Form_Customer = nullptr;
