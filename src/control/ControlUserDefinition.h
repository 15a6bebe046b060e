#pragma once

#include "app/ScreenDialog.h"
#include "control/ControlScreenButtons.h"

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
    QString className; // also names the trace lines: "<className>.FormCreate"
    int screenCode = 0;
    QString caption;
    int helpContext = 0;
    TSqlDataSet *TDataModule_PLD::*dataSet = nullptr;
    TDataSource *TDataModule_PLD::*dataSource = nullptr;
    QString keyColumn;
    QString selectSql;
    QString helpPage;
};

// The screen on which the shop names the extra fields one kind of record carries: a
// one-column list of names with a navigator, OK, Close and Help.
class TForm_ControlUserDefinition : public TScreenDialog
{
    Q_OBJECT
public:
    TForm_ControlUserDefinition(const TUserDefinitionScreen &description, QWidget *parent);
    ~TForm_ControlUserDefinition() override;

    const TUserDefinitionScreen &Description() const { return m_description; }
    TSqlDataSet &DataSet() const { return m_dataSet; }
    void FocusFirstColumn();
    void OKBtnClick();

    // The definition screen open on this dataset, if any.
    static TForm_ControlUserDefinition *ScreenFor(const TDataSet &dataSet);

    DBNavigator *DBNavigator1 = nullptr;
    TDataGrid *wwDBGrid1 = nullptr;
    TControlScreenButtons Buttons;
    TqivStatus *qivStatus1 = nullptr;

public slots:
    void reject() override;

private:
    void FormActivate() override;
    QString traceName(const char *routine) const;

    TUserDefinitionScreen m_description;
    TSqlDataSet &m_dataSet;
    TDataSource *m_dataSource;
};

class TForm_ControlUserCustomer : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserCustomer(QWidget *parent = nullptr);
    ~TForm_ControlUserCustomer() override;
};

class TForm_ControlUserProject : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserProject(QWidget *parent = nullptr);
    ~TForm_ControlUserProject() override;
};

class TForm_ControlUserVendor : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserVendor(QWidget *parent = nullptr);
    ~TForm_ControlUserVendor() override;
};

class TForm_ControlUserCommission : public TForm_ControlUserDefinition
{
    Q_OBJECT
public:
    explicit TForm_ControlUserCommission(QWidget *parent = nullptr);
    ~TForm_ControlUserCommission() override;
};

inline TForm_ControlUserCustomer *Form_ControlUserCustomer = nullptr;
inline TForm_ControlUserProject *Form_ControlUserProject = nullptr;
inline TForm_ControlUserVendor *Form_ControlUserVendor = nullptr;
inline TForm_ControlUserCommission *Form_ControlUserCommission = nullptr;
