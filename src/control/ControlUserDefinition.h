#pragma once

#include "screens/ScreenDialog.h"

#include <QString>

class DBNavigator;
class TDataGrid;
class TDataModule_PLD;
class TDataSet;
class TDataSource;
class TSqlDataSet;
class TqivStatus;

// What sets one list of user-defined field names apart from the other three.
struct TUserDefinitionScreen
{
    TScreenDescription screen;
    TSqlDataSet *TDataModule_PLD::*dataSet = nullptr;
    TDataSource *TDataModule_PLD::*dataSource = nullptr;
    QString keyColumn;
    QString selectSql;
};

// The screen on which the shop names the extra fields one kind of record carries: a
// one-column list of names with a navigator, OK, Close and Help.
class TForm_ControlUserDefinition : public TScreenDialog
{
    Q_OBJECT
public:
    TForm_ControlUserDefinition(const TUserDefinitionScreen &definition, QWidget *parent);

    TDataSet &DataSet() const { return MainDataSet(); }
    void FocusFirstColumn();

    // The definition screen open on this dataset, if any.
    static TForm_ControlUserDefinition *ScreenFor(const TDataSet &dataSet);

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid1 = nullptr;
    TqivStatus *qivStatus1 = nullptr;

private:
    void FormActivate() override;
};

class TForm_ControlUserCustomer : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserCustomer(QWidget *parent = nullptr);

private:
    TScreenPointer<TForm_ControlUserCustomer> m_pointer;
};

class TForm_ControlUserProject : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserProject(QWidget *parent = nullptr);

private:
    TScreenPointer<TForm_ControlUserProject> m_pointer;
};

class TForm_ControlUserVendor : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserVendor(QWidget *parent = nullptr);

private:
    TScreenPointer<TForm_ControlUserVendor> m_pointer;
};

class TForm_ControlUserCommission : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserCommission(QWidget *parent = nullptr);

private:
    TScreenPointer<TForm_ControlUserCommission> m_pointer;
};

inline TForm_ControlUserCustomer *Form_ControlUserCustomer = nullptr;
inline TForm_ControlUserProject *Form_ControlUserProject = nullptr;
inline TForm_ControlUserVendor *Form_ControlUserVendor = nullptr;
inline TForm_ControlUserCommission *Form_ControlUserCommission = nullptr;
