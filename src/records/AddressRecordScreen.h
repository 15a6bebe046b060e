#pragma once

#include "records/RecordScreen.h"

class DBEdit;
class DBNavigator;
class DBText;
class QLabel;
class TqivStatus;

// A record of a name and an address kept by the counter of its table (vendors,
// commission agents): the table's columns are <PREFIX>_KEY, _NAME_KEY, _ADDRESS1 ...
// _COUNTRY, _ENTRY_DATE, _MODIFY_DATE and _BLOB, its user fields <PREFIX>_USER.
struct TAddressRecordDescription
{
    QString prefix; // "VENDOR"
    QString kind; // "Vendor": captions of the user fields and the notes
    const char *nameEdit; // "VendorName"
    TSqlDataSet *TDataModule_PLD::*records;
    TDataSource *TDataModule_PLD::*source;
    TSqlDataSet *TDataModule_PLD::*definitions;
    TSqlDataSet *TDataModule_PLD::*userValues;
    TTextTableDataSet *TDataModule_PLD::*userTable;
    TDataSource *TDataModule_PLD::*userSource;
    bool (TDataModule_PLD::*sort)(TSqlDataSet &, const QString &);
    TUserFieldKind userFields;
};

// The list of the table's records sorted by name or number for its screen.
TRecordListDescription AddressRecordList(const TAddressRecordDescription &record);

// The screen of such a record: name and address on the left, the list with its name and
// number type-ahead boxes on the right, the user fields and the notes below, entry and
// modify date, navigator and the common buttons at the bottom. Fixed size.
class TAddressRecordScreen : public TRecordScreen
{
    Q_OBJECT
public:
    // Status line and navigator after a change of mode or count.
    void ShowButtons();

    DBEdit *NameEdit = nullptr;
    DBText *DBText_EntryDate = nullptr;
    DBText *DBText_ModifyDate = nullptr;
    DBNavigator *DBNavigator1 = nullptr;
    TqivStatus *qivStatus1 = nullptr;

    ~TAddressRecordScreen() override;

protected:
    TAddressRecordScreen(const TScreenDescription &screen, const TAddressRecordDescription &record, QWidget *parent);
    // Opens the datasets; called by the screen once its global pointer is set, as the
    // rules then reach it.
    void OpenDataSets();

private:
    void buildAddress(QWidget *area);
    void buildList(QWidget *area);
    void buildBottomRow(QBoxLayout *page);
    void placeControls();
    void FormActivate() override;

    const TAddressRecordDescription &m_record;
    TSqlDataSet &m_records;
    QWidget *m_area = nullptr;
    QWidget *m_address = nullptr;
    QLabel *m_userFieldsLabel = nullptr;
    QLabel *m_notesLabel = nullptr;
};
