#pragma once

#include "records/AddressRecordScreen.h"

class IncrementalSearchBox;

// "Vendor Information": finds, edits and adds vendors.
class TForm_Vendor : public TAddressRecordScreen
{
    Q_OBJECT
public:
    explicit TForm_Vendor(QWidget *parent = nullptr);

    // The error box's two lines for a vendor the database will not delete.
    static QString DependentRecordsText();
    void wwDBGrid_VENDORTitleButtonClick(const QString &fieldName) { TitleButtonClick(fieldName); }

    DBEdit *VendorName = nullptr;
    TDataGrid *wwDBGrid_VENDOR = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Name = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Number = nullptr;
    TDataGrid *wwDBGrid_ASCII_VENDOR_USER = nullptr;
    DBRichEdit *wwDBRichEdit1 = nullptr;

private:
    TScreenPointer<TForm_Vendor> m_pointer;
};

inline TForm_Vendor *Form_Vendor = nullptr;
