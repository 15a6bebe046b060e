#pragma once

#include "screens/ScreenDialog.h"

class DBEdit;
class DBNavigator;
class DBRadioGroup;
class QLabel;
class QToolButton;
class TqivStatus;

// The shop's own record: name, address, contact data, letterhead, sales tax and the two
// options that head printed documents and decide when sales tax is charged.
class TForm_ControlBusiness : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_ControlBusiness(QWidget *parent = nullptr);

    void FocusBusinessName();
    // A line above the fields saying what to fill in first, for a new shop.
    void ShowGuideLine(const QString &text);
    // Picks the letterhead picture and puts its full name into the row.
    void SpeedButton1Click();

    DBNavigator *DBNavigator1 = nullptr;
    DBEdit *DBEdit1 = nullptr; // name
    DBEdit *DBEdit11 = nullptr; // letterhead file
    QToolButton *SpeedButton1 = nullptr;
    DBEdit *DBEdit12 = nullptr; // sales tax
    DBRadioGroup *PrintoutOptionRadioGroup = nullptr;
    DBRadioGroup *DBRadioGroup_SalesTaxOptions = nullptr;
    TqivStatus *qivStatus1 = nullptr;
    QLabel *GuideLine = nullptr; // only while guiding a new shop

    static const QString LetterheadFilter;

private:
    TScreenPointer<TForm_ControlBusiness> m_pointer;

    void buildFields(QBoxLayout *page);
    QWidget *buildLetterheadRow();
    void buildOptions(QBoxLayout *page);
    void FormActivate() override;
};

inline TForm_ControlBusiness *Form_ControlBusiness = nullptr;
