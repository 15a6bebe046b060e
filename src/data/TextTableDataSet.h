#pragma once

#include "data/DataSet.h"
#include "data/TextTable.h"

// A dataset over a fixed-width text table: TableName.SCH and TableName.TXT in Folder
// (for example "CUSTUSERTABLE" in ProgramDataPath). Opening reads every row of the data
// file; its fields come from the layout: CHAR a text of the field's width, LONGINT an
// integer, FLOAT a number. A malformed layout or data file refuses to open with an
// EDatabaseError naming the file and line.
//
// Rows can be edited, inserted and deleted unless ReadOnly is set. Every post and delete
// writes the whole data file again, replacing it only once complete, so a failed write
// (a number too wide for its field, a full disk) leaves the file and the dataset's state
// as they were. A text longer than its field is cut to the width in the file; a line
// break or other control character in a text becomes a blank as it is entered.
class TTextTableDataSet : public TDataSet
{
    Q_OBJECT
public:
    explicit TTextTableDataSet(const QString &name, QObject *parent = nullptr);

    // Changing where the table is closes the dataset.
    const QString &Folder() const { return m_folder; }
    void SetFolder(const QString &folder);
    const QString &TableName() const { return m_tableName; }
    void SetTableName(const QString &tableName);
    QString SchemaPath() const;
    QString DataPath() const;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool CanModify() const override { return Active() && !m_readOnly; }

    // The layout read by the last open.
    const TextTableSchema &Schema() const { return m_schema; }

    // Closes the dataset, then writes the layout (named after TableName) and an empty
    // data file into Folder, replacing any table of that name.
    void CreateTable(const TextTableSchema &schema);

protected:
    std::vector<TFieldDef> OpenCursor() override;
    bool FetchRow(Values &values) override;
    void CloseCursor() override { }
    bool FetchAllOnOpen() const override { return true; }
    void WriteInsert(const Values &values) override;
    void WriteUpdate(const Values &original, const Values &values) override;
    void WriteDelete(const Values &original) override;
    // A text is kept on one line, as its line in the file holds it.
    QVariant EnteredValue(const TField &field, const QVariant &value) const override;

private:
    std::vector<TFieldDef> fieldDefs() const;
    int storedRow() const;
    void writeFile(const QList<QVariantList> &rows);

    QString m_folder;
    QString m_tableName;
    bool m_readOnly = false;

    // Per open: the layout and the file's rows, kept equal to the file after each write.
    TextTableSchema m_schema;
    QList<QVariantList> m_fileRows;
    int m_nextFetch = 0;
};
