/*
 * Declares the "Supplies On Hand" dialog and the global Form_SuppliesOnHand, which is handed to
 * m_pointer together with the dialog at construction. The supplies rules test that global before
 * moving the grid focus.
 */
#pragma once

#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

class DBNavigator;
class IncrementalSearchBox;
class TDataGrid;
class TqivStatus;

// "Supplies On Hand": per vendor, the items the shop holds and how many, kept by hand.
class TForm_SuppliesOnHand : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_SuppliesOnHand(QWidget *parent = nullptr);

    // Moves the supplies grid's focus to column; the supplies rule uses 0, the item.
    void FocusSuppliesColumn(int column);

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid_Vendor = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Name = nullptr;
    TDataGrid *wwDBGrid_Supplies = nullptr;
    TqivStatus *qivStatus1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TScreenPointer<TForm_SuppliesOnHand> m_pointer;

    void FormActivate() override;
    void DBNavigator1Click(int button);
    void placeGrids();

    QWidget *m_vendorArea = nullptr;
    QWidget *m_suppliesArea = nullptr;
    // The pairs placeGrids walks: each holds its grid, and m_vendors also holds the name search
    // box.
    TSearchGrid m_vendors;
    TSearchGrid m_supplies;
};

inline TForm_SuppliesOnHand *Form_SuppliesOnHand = nullptr;
