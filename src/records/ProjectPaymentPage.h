#pragma once

#include "records/ProjectDetailPage.h"
#include "screens/ScreenDialog.h"

class TDataGrid;
class TDataModule_PLD;

// The project screen's "Payment" page: the payments of the current project in a grid
// (Amount, Method, Description, Date Time), the project's payment total following every
// change, and the project receipt printed from it.
class TProjectPaymentPage : public TProjectDetailPage
{
public:
    explicit TProjectPaymentPage(QWidget *parent = nullptr);
    ~TProjectPaymentPage() override;

    void EnteringTabSheet() override;
    bool LeavingTabSheet() override;
    TDataSource *PageDataSource() const override;
    void PostPending() override;
    bool PrintPage() override { return PaymentOutput(); }
    void FitToPage() override;

    // Posts a pending payment and prints the receipt of the current project.
    bool PaymentOutput();
    // Focus on the grid's first column (a refused post, a new row).
    void FocusFirstColumn();
    // "&Print" of the screen, enabled only while the payments are browsed.
    void ShowPrintState();

    TDataGrid *wwDBGrid_Payment = nullptr;

private:
    void registerScreenControls();
    void clearScreenControls();

    TScreenPointer<TProjectPaymentPage> m_pointer;
    bool m_fitted = false;
    bool m_registered = false;
};

inline TProjectPaymentPage *ProjectPaymentPage = nullptr;

// The payment rows' rules while a "Payment" page exists: new rows default to "Payment"
// and now, a blank amount is refused, keys come from the current project, and every post
// or delete stores the project's payment total.
void AttachProjectPaymentRules(TDataModule_PLD &module);
