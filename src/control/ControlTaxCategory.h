/*
 * Declares the tax category screen, a TScreenDialog whose public control pointers are filled by
 * its constructor and whose grid is placed on activation and on resize.
 */
#pragma once

#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

class DBNavigator;
class IncrementalSearchBox;
class TDataGrid;
class TqivStatus;

// The list of expense categories purchase-invoice parts are filed under for taxes.
class TForm_ControlTaxCategory : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ControlTaxCategory(QWidget *parent = nullptr);

    // Called by the key check when it refuses a blank key.
    void FocusFirstColumn();

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid_TaxCategory = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_TaxCategory = nullptr;
    TqivStatus *qivStatus1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TScreenPointer<TForm_ControlTaxCategory> m_pointer;

    void FormActivate() override;
    void placeGrid();

    // Holds the grid and its search box, which placeGrid positions by hand.
    QWidget *m_gridArea = nullptr;
    TSearchGrid m_list;
};

inline TForm_ControlTaxCategory *Form_ControlTaxCategory = nullptr;
