#pragma once

#include "data/DataModule.h"
#include "data/UserFieldTable.h"

#include <QList>
#include <QString>

#include <functional>

class TRecordScreen;

// A name a record cannot be posted without, and the label its refusal names.
struct TRecordName
{
    QString column;
    QString label;
};

// What sets the rules of one record kind apart: the records of its screen, their
// counter, dates and names, its user fields, and what its mode display does.
struct TRecordRulesDescription
{
    int screenCode = 0;
    TSqlDataSet *TDataModule_PLD::*records = nullptr;
    TSqlDataSet *TDataModule_PLD::*userValues = nullptr;
    TTextTableDataSet *TDataModule_PLD::*userTable = nullptr;
    TUserFieldKind userFields = TUserFieldKind::Customer;
    // Remembers the record's key and names (CommonCustomerKeyFieldFill and the like);
    // the list is found again on them by SortKeyColumns(sortKeys).
    void (TDataModule_PLD::*keyFieldFill)(TDataSet &) = nullptr;
    TSortKeys sortKeys = TSortKeys::Customer;
    QString keyColumn; // from the counter of the name counterKey
    QString counterKey;
    QString entryDateColumn;
    QString modifyDateColumn;
    QList<TRecordName> names; // checked in this order; focus by position
    // The screen while it is open.
    std::function<TRecordScreen *()> screen;
    // Extra values of a new record, after its key and dates.
    std::function<void(TDataSet &)> fillNew;
    // Status line, navigator and the screen's own buttons after a change of mode or count.
    std::function<void()> showButtons;
};

// Attaches the record rules of that kind: focus on the first name when inserting; names
// trimmed and refused blank; key from the counter and both dates on insert, the modify
// date on edit; user fields written in the post's unit of work; the list reopened on
// the posted record; cancel rolls the user fields back; a typed user field puts the
// record into edit. Attaching again is harmless. The description must outlive the module.
// A deleted record's user-field rows go with it: the schema cascades them, the rules
// delete nothing themselves.
void AttachRecordRules(TDataModule_PLD &module, const TRecordRulesDescription &rules);

// Status line and navigator buttons of a record screen: Post and Cancel while editing,
// Insert, Delete and Edit while browsing with count records (CommonEmptyEvaluation),
// Insert alone without one. A navigator hidden on a shown screen keeps its buttons.
void SetRecordNavigatorButtons(
    TDataSet &records, int count, IStatusCaption *status, INavigator *navigator, bool screenShown);
