#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataModule_PLD;
class TDataSet;
class TSqlDataSet;
class TTextTableDataSet;

// The kinds of record that carry user-defined fields.
enum class TUserFieldKind { Customer, Project, Vendor, Commission };

// How one kind keeps its user fields: the value table, the working text table and the
// names the trace uses.
struct TUserFieldLayout
{
    QString unitName; // "CustomerUserTable"
    QString tracedUnitName; // vendors and commission agents trace some routines in capitals
    QString textTable; // "CUSTUSERTABLE"
    QString rollBackFile; // "CUSTUSERROLLBACKTABLE.TXT"
    QString nameField; // text table fields
    QString valueField;
    int valueWidth = 30;
    QString valueTable; // "CUSTOMER_USER"
    QStringList ownerKeyColumns; // in the value table, filled from the owner's row
    QString deleteKeyColumn; // the column the write-back clears the owner's rows by
    QString nameColumn;
    QString valueColumn;
    QString ownerDataSet; // catalogue names: owner, stored values, definitions, text table
    QString valueDataSet;
    QString definitionDataSet;
    QString textDataSet;
};

const TUserFieldLayout &UserFieldLayout(TUserFieldKind kind);

// The name field's width in every text table.
constexpr int UserFieldNameWidth = 20;

// The working copy of one record's user fields: a fixed-width text table in the data
// folder that the record's screen edits in a grid, regenerated from the database when
// the record changes, written back when the record is posted, and restored from its
// roll-back copy when the record's change is cancelled.
//
// The regeneration switch guards regeneration and roll-back: the owner's post turns it
// off so that re-reading the value detail cannot overwrite the user's edits before they
// are written back.
class TUserFieldTable
{
public:
    explicit TUserFieldTable(TUserFieldKind kind) : m_kind(kind) { }

    const TUserFieldLayout &Layout() const { return UserFieldLayout(m_kind); }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Projects: the user's typing in the grid put the project into edit mode.
    bool EditStarted() const { return m_editStarted; }
    void SetEditStarted(bool started) { m_editStarted = started; }

    // Writes the table's .SCH file.
    void GenerateTextScheme() const;
    // With the switch on and the owner not being edited: one line per stored value of the
    // owner, then a blank line per definition no stored value is named after (exact
    // match); the roll-back copy is made equal and the text table reopened on its first
    // line. Needs the value and definition datasets open.
    void GenerateTextData();
    // Writes back what the user changed in the text table since it was regenerated:
    // inserts, updates and deletes of those names only, all or nothing, in the caller's
    // unit of work. Another workstation's change to one of those rows since then refuses
    // it (EWriteConflict). Refused as well, with the reason, when the table was not
    // regenerated completely for this owner, so a failed regeneration never wipes values.
    void WriteFromTextData();
    // With the switch on: the text table returns to the last regeneration.
    void RollBackTextData();

private:
    // A line as the text table holds it: name and value on one line each. A stored line
    // keeps the name and value as the database gave them (NULL kept), which another
    // tool may have written with line breaks.
    struct Line
    {
        QString name;
        QString value;
        QVariant stored;
        QString storedName;
    };
    struct StoredValue
    {
        QString name;
        QVariant value;
    };
    // What the last regeneration in a data folder read: the owner, its stored values by
    // their name as the table shows it, and whether the text table then held them all.
    struct ReadState
    {
        QVariantList ownerKeys;
        QMap<QString, StoredValue> stored;
        bool complete = false;
    };

    TDataSet &dataSet(const QString &name) const;
    TTextTableDataSet &textTable() const;
    QString tracedName(const QString &routine, bool capitals) const;
    QList<Line> storedLines() const;
    QList<Line> definitionLines(const QList<Line> &stored) const;
    QList<Line> textLines() const;
    QVariantList ownerKeys() const;
    void regenerate(const QList<Line> &stored, const QList<Line> &lines);
    void writeDataFile(const QList<Line> &lines);
    bool tableShows(const QString &text, const QList<Line> &lines) const;
    bool holdsLines(const QList<Line> &lines) const;
    void reopenTextTable();
    const ReadState &checkedReadState() const;
    void writeChangedLines(const ReadState &read, const QList<Line> &lines);

    TUserFieldKind m_kind;
    bool m_enabled = false;
    bool m_editStarted = false;
    QHash<QString, ReadState> m_read; // by data folder
};

// The program's one table per kind.
TUserFieldTable &UserFieldTable(TUserFieldKind kind);
inline TUserFieldTable &CustomerUserTable()
{
    return UserFieldTable(TUserFieldKind::Customer);
}
inline TUserFieldTable &ProjectUserTable()
{
    return UserFieldTable(TUserFieldKind::Project);
}
inline TUserFieldTable &VendorUserTable()
{
    return UserFieldTable(TUserFieldKind::Vendor);
}
inline TUserFieldTable &CommissionUserTable()
{
    return UserFieldTable(TUserFieldKind::Commission);
}
