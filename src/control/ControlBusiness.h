#pragma once

#include "app/ScreenDialog.h"
#include "control/ControlScreenButtons.h"

class DBEdit;
class DBNavigator;
class DBRadioGroup;
class QToolButton;
class TDataSet;
class TqivStatus;

// The shop's own record: name, address, contact data, letterhead, sales tax and the two
// options that head printed documents and decide when sales tax is charged.
class TForm_ControlBusiness : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ControlBusiness(QWidget *parent = nullptr);
    ~TForm_ControlBusiness() override;

    void FocusBusinessName();
    // Picks the letterhead picture and puts its full name into the row.
    void SpeedButton1Click();
    void BitBtn_OKClick();

    DBNavigator *DBNavigator1 = nullptr;
    DBEdit *DBEdit1 = nullptr; // name
    DBEdit *AddressLine1 = nullptr;
    DBEdit *AddressLine2 = nullptr;
    DBEdit *City = nullptr;
    DBEdit *State = nullptr;
    DBEdit *Zip = nullptr;
    DBEdit *Country = nullptr;
    DBEdit *DBEdit8 = nullptr; // phone
    DBEdit *DBEdit9 = nullptr; // fax
    DBEdit *DBEdit10 = nullptr; // e-mail
    DBEdit *DBEdit2 = nullptr; // web site
    DBEdit *DBEdit11 = nullptr; // letterhead file
    QToolButton *SpeedButton1 = nullptr;
    DBEdit *DBEdit12 = nullptr; // sales tax
    DBRadioGroup *PrintoutOptionRadioGroup = nullptr;
    DBRadioGroup *DBRadioGroup_SalesTaxOptions = nullptr;
    TControlScreenButtons Buttons;
    TqivStatus *qivStatus1 = nullptr;

    static const QString LetterheadFilter;

private:
    void buildFields();
    DBEdit *addEdit(const char *name, const QString &column, int helpContext, const QString &hint);
    void FormActivate() override;

    TDataSet &m_dataSet;
};

inline TForm_ControlBusiness *Form_ControlBusiness = nullptr;
