#pragma once

#include "control/ControlScreenButtons.h"

#include <QDialog>

class DBNavigator;
class IncrementalSearchBox;
class TDataGrid;
class TDataSet;
class TqivStatus;

// The list of expense categories purchase-invoice parts are filed under for taxes.
class TForm_ControlTaxCategory : public QDialog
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

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormActivate();
    void placeGrid();

    TDataSet &m_dataSet;
    QWidget *m_gridArea = nullptr;
    int m_previousScreenCode = 0;
    bool m_activated = false;
};

inline TForm_ControlTaxCategory *Form_ControlTaxCategory = nullptr;
