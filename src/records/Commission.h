/*
 * Declares the commission agent screen, an address record screen whose public pointers name the
 * widgets its base builds, and the global Form_Commission through which the commission rules reach
 * it.
 */
#pragma once

#include "records/AddressRecordScreen.h"

class IncrementalSearchBox;

// "Commission Information": finds, edits and adds the commission agents.
class TForm_Commission : public TAddressRecordScreen
{
    Q_OBJECT
public:
    explicit TForm_Commission(QWidget *parent = nullptr);

    void wwDBGrid_COMMISSIONTitleButtonClick(const QString &fieldName) { TitleButtonClick(fieldName); }

    DBEdit *CommissionName = nullptr;
    TDataGrid *wwDBGrid_COMMISSION = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Name = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Number = nullptr;
    TDataGrid *wwDBGrid_ASCII_COMMISSION_USER = nullptr;
    DBRichEdit *wwDBRichEdit1 = nullptr;

private:
    TScreenPointer<TForm_Commission> m_pointer;
};

// The rules read it each time they run and test it for null.
inline TForm_Commission *Form_Commission = nullptr;
