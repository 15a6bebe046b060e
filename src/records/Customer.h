#pragma once

#include "records/RecordScreen.h"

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
class TqivStatus;

// "Customer Information": finds, edits and adds customers; the way to their projects
// and payments.
class TForm_Customer : public TRecordScreen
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

    // The list's statement in a sort order: 0 last name, 1 first name, 2 number.
    static QString SortedSql(int sortOrder);

    // A cut tag's number scanned (or typed) into the number box and Enter: the project of
    // that number, and the list moves to its customer. True when there is such a project.
    bool FindTaggedProject(const QString &scanned);

    void LaunchSelectedProject();
    void BitBtn_PaymentClick();
    void wwDBGrid_CUSTOMERTitleButtonClick(const QString &fieldName) { TitleButtonClick(fieldName); }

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
    void TraceTitleClick(const QString &fieldName, int sortOrder) const override;
    void FormResize();
    void placeCustomerGrid();
    void openChildScreen(const ScreenFactory &factory, const QString &traceFile);

    TDataSet &m_customer;
    QWidget *m_upper = nullptr;
    QLabel *m_userFieldsLabel = nullptr;
    QLabel *m_notesLabel = nullptr;
};

inline TForm_Customer *Form_Customer = nullptr;
