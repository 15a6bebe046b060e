#pragma once

#include "app/ScreenDialog.h"
#include "control/ControlScreenButtons.h"

class DBNavigator;
class IncrementalSearchBox;
class TDataGrid;
class TDataSet;
class TqivStatus;

// The list of expense categories purchase-invoice parts are filed under for taxes.
class TForm_ControlTaxCategory : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ControlTaxCategory(QWidget *parent = nullptr);
    ~TForm_ControlTaxCategory() override;

    void FocusFirstColumn();
    void BitBtn_OKClick();

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid_TaxCategory = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_TaxCategory = nullptr;
    TControlScreenButtons Buttons;
    TqivStatus *qivStatus1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormActivate() override;
    void placeGrid();

    TDataSet &m_dataSet;
    QWidget *m_gridArea = nullptr;
};

inline TForm_ControlTaxCategory *Form_ControlTaxCategory = nullptr;
