#pragma once

#include "data/Field.h"
#include "data/RowStore.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
QString DataSetStateName(TDataSetState state); // "dsBrowse", ...

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// What a dataset tells its data sources.
enum class TDataEvent {
    FieldChange, // one field of the current row changed
    RecordChange, // the current row's values changed (edit began, edit cancelled)
    DataSetChange, // anything may have changed: opened, closed, re-read, caught up
    DataSetScroll, // another row is current, or the current row was written
    LayoutChange, // fields shown, moved, relabelled or resized
    UpdateState, // the state changed
    UpdateRecord, // controls: write what the user typed into the fields
    RowsInserted, // rows first..last are new (fetched, or a row being inserted)
    RowsRemoved, // rows first..last are gone (deleted, or an insert cancelled)
};

// Returns a dataset to a row while the dataset stays open; opaque to callers.
class TBookmark
{
public:
    bool isNull() const { return m_id == 0; }
    bool operator==(const TBookmark &) const = default;

private:
    friend class TDataSet;
    quint64 m_id = 0;
};

using TDataSetNotifyEvent = std::function<void(TDataSet &)>;

// The handlers a dataset calls around its operations (see TDataSet for the order).
struct TDataSetEvents
{
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, AfterScroll;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    // After a posted row is written and before it is committed: the detail rows and
    // totals written with it, in the same unit of work. A throw undoes the row's write.
    TDataSetNotifyEvent OnWriteDetails;
    // After a row is deleted and before that is committed: totals kept from the rows of
    // its table, in the same unit of work. A throw undoes the delete.
    TDataSetNotifyEvent OnDeleteDetails;
};

// A dataset: rows read from some source, a current row, a state, fields, events.
// Rows are fetched on demand in chunks as navigation, Locate or a grid needs them.
// Subclasses supply the rows (OpenCursor / FetchRow / CloseCursor) and the writes. A
// source that can also say where a row lies and read rows by position (SeekPosition /
// FetchRowsAt) lets Locate jump far down a long list: the rows it skips stay unread until
// something asks for them. Positions are those of the source when they are read, so a
// dataset that posted or deleted rows should be read again (every screen does) before
// rows it skipped are shown.
//
// Writes are optimistic: a source refuses (EWriteConflict) an update or delete of a row
// another workstation changed since it was read. The change is then dropped and the row
// read again in place; a posted row is read again too, so it shows every column as stored.
//
// Events run in this order, the data sources hearing of the new state just after the
// Before… event: BeforeInsert, OnNewRecord, AfterInsert, AfterScroll; BeforeEdit,
// AfterEdit; BeforePost, OnWriteDetails (in the write's unit of work), AfterPost; BeforeCancel, AfterCancel;
// BeforeDelete, OnDeleteDetails (in the delete's unit of work), AfterDelete, AfterScroll; BeforeOpen, AfterOpen,
// AfterScroll (when not empty); BeforeClose, AfterClose. A Before… handler that throws stops the operation with state
// and values as they were; so does a failing write. An After… handler may close and reopen the dataset (the data module
// re-reads after every post); nothing of the operation runs after it.
class TDataSet : public QObject
{
    Q_OBJECT
public:
    using Values = TRowStore::Values;

    explicit TDataSet(const QString &name, QObject *parent = nullptr);
    ~TDataSet() override;

    QString Name() const { return objectName(); }
    TDataSetState State() const { return m_state; }
    bool Active() const { return m_state != dsInactive; }

    void Open();
    // Closing drops a pending insert or edit without the cancel events.
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }

    // Navigation. Each posts (or, when nothing was typed, cancels) a pending change first.
    void First();
    void Last(); // fetches every row
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance); // returns how far it moved
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    int RecNo() const { return m_recNo + 1; } // 1-based; 0 when there is no row
    void SetRecNo(int recNo) { MoveBy(recNo - RecNo()); }
    int RecordCount(); // fetches every row

    // Moves to the first row whose fields (names separated by ';') hold the values (one
    // value, or a QVariantList with one per field). Fetches as far as it must; when no
    // row matches it returns false and the cursor stays where it was.
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = {});
    // The value of resultField in the first row matching exactly; NULL when none. The
    // cursor does not move.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField);

    TBookmark GetBookmark() const;
    // The bookmark of any fetched row (0-based), as a grid's selection needs; null when
    // there is no such row.
    TBookmark BookmarkAt(int row) const;
    bool BookmarkValid(const TBookmark &bookmark) const;
    void GotoBookmark(const TBookmark &bookmark);

    // Editing.
    void Edit(); // on an empty dataset: Insert
    void Insert(); // a new row before the current one
    void Append(); // a new row after the last one
    void Post();
    void Cancel();
    void Delete(); // in insert state: Cancel
    void CheckBrowseMode();
    // Reads the current row again as the source holds it now (a column a rule wrote
    // beside the dataset), without moving: details are not read again. In browse state
    // only; false when the source cannot tell or holds the row no longer.
    bool RefreshCurrentRow();
    // Asks the bound controls to write what the user typed into the fields (Post does).
    void UpdateRecord();
    bool Modified() const { return m_modified; }
    virtual bool CanModify() const { return false; }

    // Fields, in Index order.
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const { return m_fields.at(size_t(index)); }
    TField *FindField(const QString &fieldName) const; // case-insensitive; null when none
    TField &FieldByName(const QString &fieldName) const; // throws when none
    QList<TField *> VisibleFields() const;
    TField &AddCalculatedField(const QString &fieldName, TFieldKind kind);
    TField &AddLookupField(const QString &fieldName, TFieldKind kind, const QString &keyFields, TDataSet *lookupDataSet,
        const QString &lookupKeyFields, const QString &lookupResultField);

    // The data source whose current row this dataset follows: while open, it is re-read
    // (Close, Open, with their events) whenever the master moves to another row, is
    // re-read or closes (then it holds no rows). A change pending in it is posted first.
    TDataSource *MasterSource() const;
    void SetMasterSource(TDataSource *source);

    // Nesting; while disabled the data sources hear nothing and details do not follow.
    // The last EnableControls tells them once that everything may have changed, and of a
    // state change only when the state is not the one it was when they were disabled.
    void DisableControls()
    {
        if (m_disableCount++ == 0)
            m_disableState = m_state;
    }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Rows as a grid reads them: those fetched so far, and more on request.
    int fetchedRowCount() const { return m_rows.size(); }
    bool canFetchMore() const { return m_cursorOpen || m_moreAtEnd; }
    void fetchMore();
    int currentRow() const { return m_recNo; } // 0-based; -1 when none
    // A field's value in any fetched row; the current row shows what is being typed.
    // Calculated fields of other rows are worked out on the spot (OnCalcFields may throw).
    QVariant valueAt(int row, const TField &field);
    // The data field's value as read, before the pending edit; NULL while inserting.
    QVariant OldValue(const TField &field) const;
    QString displayTextAt(int row, const TField &field) { return field.DisplayTextOf(valueAt(row, field)); }

    // Rows fetched per chunk.
    static constexpr int FetchChunk = 50;

    // The handlers of a dataset of one's own (a tool's, a test's, a private query). The
    // data module owns those of its catalogue datasets and runs its common steps in them:
    // for those this throws, and their handlers go through DataModule_PLD->Rules(dataset).
    TDataSetEvents &Events();

protected:
    struct TFieldDef
    {
        QString name; // upper case
        TFieldKind kind = TFieldKind::Text;
        int size = 0;
        bool money = false; // an amount: whole cents, more decimals are cut
    };

    // Starts reading rows; returns the columns. Throws on failure.
    virtual std::vector<TFieldDef> OpenCursor() = 0;
    // Reads the next row's raw values into values (one per column); false at the end.
    virtual bool FetchRow(Values &values) = 0;
    virtual void CloseCursor() = 0;
    // True when this open must read every row at once.
    virtual bool FetchAllOnOpen() const { return false; }
    // Writes; values are those of the data fields by DataFieldIndex. Throw on failure.
    virtual void WriteInsert(const Values &values);
    virtual void WriteUpdate(const Values &original, const Values &values);
    virtual void WriteDelete(const Values &original);
    // Runs a post's write and its OnWriteDetails (a delete and its OnDeleteDetails) as one unit: a source with a
    // database commits them together.
    virtual void WriteUnit(const std::function<void()> &write) { write(); }
    // The row with the key values of row as the source holds it now (raw values, as
    // FetchRow gives them); false when the source cannot tell or holds no such row.
    virtual bool ReadRowAgain(const Values &row, Values &stored)
    {
        Q_UNUSED(row);
        Q_UNUSED(stored);
        return false;
    }
    // Called when the master moved; the default re-reads the dataset.
    virtual void MasterChanged();
    // What a value given to a field is kept as: a source that cannot hold some values
    // (a line break in a one-line text) says so here, so the row shows what it will hold.
    virtual QVariant EnteredValue(const TField &field, const QVariant &value) const
    {
        Q_UNUSED(field);
        return value;
    }
    // Reading by position, for a source that can (an SQL text ordered by plain columns),
    // so that Locate need not read every row before the one it looks for. SeekPosition
    // gives the place in the whole result of the first row matching the values, as far as
    // the source can tell without reading the rows before it: a place at or before that
    // row; -1 when no row matches; -2 when it cannot tell. FetchRowsAt reads up to count
    // rows from a place (raw values, as FetchRow gives them); false when it cannot.
    // Neighbours are the rows the dataset holds just before and just after those places
    // (null where it holds none): a source that reads on from them, rather than counting
    // places again, calls ListChanged when they no longer meet as they did.
    struct TNeighbours
    {
        const Values *before = nullptr;
        const Values *after = nullptr;
    };
    virtual int SeekPosition(const QList<TField *> &fields, const QVariantList &values, TLocateOptions options);
    virtual bool FetchRowsAt(int position, int count, const TNeighbours &neighbours, std::vector<Values> &rows);
    // Rows were inserted or deleted among those not read yet since the dataset read its
    // neighbours: once the current event is done, the dataset is read again and returns to
    // its row by the fields RowIdentityFields names.
    void ListChanged();
    virtual QString RowIdentityFields() const { return {}; }

    int DataFieldCount() const { return m_dataFieldCount; }
    TField &DataField(int index) const { return *m_owned.at(size_t(index)); }
    [[noreturn]] void Fail(const QString &message) const;

private:
    friend class TField;
    friend class TDataSource;
    friend class TDataModule_PLD; // wires its common steps into the events

    class CalcScope;

    // Field values: read from the active record buffer, written with all checks.
    QVariant fieldValue(const TField &field) const;
    void setFieldValue(TField &field, const QVariant &value);
    int fieldIndex(const TField &field) const;
    void moveField(TField &field, int index);

    void openCursorAndFields();
    void bindFields(const std::vector<TFieldDef> &defs);
    bool sameDataFields(const std::vector<TFieldDef> &defs) const;
    void renumberSlots();
    TField &addPersistentField(std::unique_ptr<TField> field);

    int fetchRows(int count);
    void fetchAll();
    void ensureFetched(int row);
    void closeCursor();
    void toKinds(Values &values) const;
    int fetchRowsAtEnd(int count);
    int sourcePosition(int row) const;
    bool heldRow(int row, Values &values) const;
    void ensureLoaded(int row);
    void readAgain();
    int placeAt(int position);

    void loadCurrent();
    void setCurrentRow(int row);
    void scrollTo(int row);
    void calculate(Values &buffer);
    QVariant lookupValue(const TField &field, const Values &buffer);

    QList<TField *> fieldList(const QString &names) const;
    int findRow(const QList<TField *> &fields, const QVariantList &values, TLocateOptions options);

    void checkActive() const;
    void checkCanModify() const;
    void checkCurrentRowRead();
    void reportReadError(const std::exception &error);
    Values storedOrWritten(const Values &written);
    void rereadRow(const Values &row);
    void beginInsert(bool atEnd);
    void discardInsert();
    void setState(TDataSetState state);
    void DataEvent(TDataEvent event, TField *field = nullptr, int first = -1, int last = -1);
    void addDataSource(TDataSource *source);
    void removeDataSource(TDataSource *source);

    TDataSetEvents m_events;
    bool m_eventsOwnedByModule = false;

    TDataSetState m_state = dsInactive;
    std::vector<std::unique_ptr<TField>> m_owned; // data fields first, then calculated
    std::vector<TField *> m_fields; // in Index order
    int m_dataFieldCount = 0;

    TRowStore m_rows;
    bool m_cursorOpen = false;
    // After a Locate found its row far down by position, rows come by position: the
    // forward cursor is closed, the rows before the found ones are holes until shown, and
    // more rows may follow the last one.
    bool m_positioned = false;
    bool m_moreAtEnd = false;
    // A failed read of unread rows is reported once per open, not at every repaint.
    bool m_readErrorReported = false;
    bool m_readAgainPending = false;
    int m_recNo = -1;
    int m_recNoBeforeInsert = -1;
    bool m_bof = true;
    bool m_eof = true;

    Values m_current; // data field values, then calculated ones
    Values m_original; // the stored values of the row being edited
    Values *m_active = &m_current;
    bool m_calculating = false;
    bool m_modified = false;

    int m_disableCount = 0;
    bool m_missedEvents = false;
    bool m_missedStateChange = false;
    TDataSetState m_disableState = dsInactive;
    QList<QPointer<TDataSource>> m_sources;
    QPointer<TDataSource> m_masterSource;
};

// Writes "<name> State is dsBrowse" (or dsEdit, dsInsert, dsInactive) to the trace.
void DebugStateMsg(const TDataSet &dataSet);

// Runs work (returning bool) with the dataset's controls held, and resumes them also when
// it fails (the first failure is the one reported). Resuming lets details follow, which
// may fail too, so it never runs in a destructor.
template <typename Work> bool WithControlsHeld(TDataSet &dataSet, Work &&work)
{
    dataSet.DisableControls();
    bool result = false;
    try {
        result = work();
    } catch (...) {
        try {
            dataSet.EnableControls();
        } catch (...) { }
        throw;
    }
    dataSet.EnableControls();
    return result;
}
