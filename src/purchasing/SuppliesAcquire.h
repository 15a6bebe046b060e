#pragma once

#include "data/DataSet.h"
#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

class DBDateTimePicker;
class DBEdit;
class DBNavigator;
class DBText;
class IncrementalSearchBox;
class QLabel;
class QTabWidget;
class TDataGrid;
class TField;
class TqivStatus;
struct TTitleAttributes;

// "Supplies Acquire": a vendor's purchase invoices, the head with its charges and
// credits on the Main page, the lines on the Detail page (only for a posted invoice),
// the total kept from both.
class TForm_SuppliesAcquire : public TScreenDialog
{
    Q_OBJECT
public:
    enum Page { MainPage = 0, DetailPage = 1 };

    explicit TForm_SuppliesAcquire(QWidget *parent = nullptr);

    // For the rules.
    bool MainPageActive() const;
    void FocusIdentification();
    void FocusDate();
    void FocusPartColumn(int column);
    // The part grid follows a line's mode (insert: its first column; edit: the focus),
    // unless the tax-category list has the focus: a pick there is not cut short.
    void FollowPartState(TDataSetState state);
    bool TaxCategoryListHasFocus() const;
    void EnableVendorGrid(bool enabled);
    void ShowDetailTabForCurrentInvoice();
    void InvoiceScrolled();

    // Changes the page as a click on its tab does: the page left may refuse.
    void SelectPage(Page page);
    bool DetailTabVisible() const;
    int SortFlag() const { return m_sortFlag; }

    void wwDBGrid_InvoiceTitleButtonClick(const QString &fieldName);
    void BitBtn_AddToSuppliesClick();

    TDataGrid *wwDBGrid_Vendor = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Name = nullptr;
    TDataGrid *wwDBGrid_Invoice = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet_Main = nullptr;
    QWidget *TabSheet_Detail = nullptr;
    DBEdit *wwDBEdit_InvoiceIdentification = nullptr;
    DBDateTimePicker *wwDBDateTimePicker_InvoiceDate = nullptr;
    DBEdit *wwDBEdit_TaxAmount = nullptr;
    DBEdit *wwDBEdit_ShippingAmount = nullptr;
    DBEdit *wwDBEdit_OtherExpenseAmount = nullptr;
    DBEdit *wwDBEdit_DiscountAmount = nullptr;
    DBEdit *wwDBEdit_OtherCreditAmount = nullptr;
    TDataGrid *wwDBGrid_InvoicePart = nullptr;
    DBText *DBText_EntryDate = nullptr;
    DBText *DBText_ModifyDate = nullptr;
    DBText *DBText_Total = nullptr;
    DBNavigator *DBNavigator1 = nullptr;
    TqivStatus *qivStatus1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void PostPendingChange() override;
    bool MayDropPendingChange() override;

private:
    TScreenPointer<TForm_SuppliesAcquire> m_pointer;

    void FormActivate() override;
    void buildLists(QBoxLayout *page);
    void buildPages(QBoxLayout *page);
    QWidget *buildMainPage();
    void buildBottomPanel(QBoxLayout *page);
    void placeGrids();

    void PageControlChanged(int index);
    bool PageControlLeavingTab(int page);
    bool LeavingTabSheet_Main();
    bool LeavingTabSheet_Detail();
    void PageControlEnteringTab(int page);
    void EnteringTabSheet_Main();
    void EnteringTabSheet_Detail();
    void bindNavigator(TDataSet &dataSet);
    bool currentInvoiceHasKey() const;

    int wwDBGrid_InvoiceCalcTitleImage(const TField &field) const;
    void wwDBGrid_InvoiceCalcTitleAttributes(const TField &field, TTitleAttributes &attributes) const;

    QWidget *m_vendorArea = nullptr;
    QWidget *m_invoiceArea = nullptr;
    QLabel *m_invoiceLabel = nullptr;
    TSearchGrid m_vendors;
    int m_sortFlag = 0; // 0 by identification, 1 by date
    int m_currentPage = MainPage;
    bool m_changingPage = false;
    bool m_detailEntered = false;
};

inline TForm_SuppliesAcquire *Form_SuppliesAcquire = nullptr;
