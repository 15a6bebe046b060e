/*
 * Implements a dataset that opens a source cursor, keeps its rows in memory in source order, and
 * lets attached data sources browse, search, edit, insert and delete them. Rows come from a
 * forward cursor in chunks. When a search is placed beyond the rows held, the cursor is closed and
 * rows are then read by position, leaving holes that ensureLoaded fills around the row asked for.
 * Stored rows hold only data values indexed by field slot; m_current adds the calculated and
 * lookup slots, which calculate fills through CalcScope and OnCalcFields. Edits go into m_current,
 * with m_original kept for updates, and Post writes through the Write methods and then reads the
 * stored row again. Every change reaches the data sources through DataEvent, which only records
 * events while controls are disabled, and EnableControls then sends one summary.
 */
#include "data/DataSet.h"

#include "data/DataSource.h"
#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

// While OnCalcFields runs for a row, the fields read and write that row's buffer.
class TDataSet::CalcScope
{
public:
    // Saves the active buffer and the calculating flag before pointing them at the row's buffer,
    // so a scope opened inside another one restores the outer scope's buffer rather than
    // m_current.
    CalcScope(TDataSet &dataSet, Values &buffer)
        : m_dataSet(dataSet), m_saved(dataSet.m_active), m_wasCalculating(dataSet.m_calculating)
    {
        dataSet.m_active = &buffer;
        dataSet.m_calculating = true;
    }
    // Runs during unwinding too, so a throwing OnCalcFields still leaves the fields reading the
    // buffer they read before.
    ~CalcScope()
    {
        m_dataSet.m_active = m_saved;
        m_dataSet.m_calculating = m_wasCalculating;
    }
    CalcScope(const CalcScope &) = delete;
    CalcScope &operator=(const CalcScope &) = delete;

private:
    TDataSet &m_dataSet;
    Values *m_saved;
    bool m_wasCalculating;
};

// Any value not listed, dsInactive included, leaves the switch and is named dsInactive.
QString DataSetStateName(TDataSetState state)
{
    switch (state) {
    case dsBrowse:
        return QStringLiteral("dsBrowse");
    case dsEdit:
        return QStringLiteral("dsEdit");
    case dsInsert:
        return QStringLiteral("dsInsert");
    case dsInactive:
        break;
    }
    return QStringLiteral("dsInactive");
}

void DebugStateMsg(const TDataSet &dataSet)
{
    PLD_TRACE("DebugStateMsg");
    AddLine(dataSet.Name() + QStringLiteral(" State is ") + DataSetStateName(dataSet.State()));
}

TDataSet::TDataSet(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

// Removes this dataset from its master source's details before it goes away.
TDataSet::~TDataSet()
{
    if (m_masterSource)
        m_masterSource->removeDetail(this);
}

TDataSetEvents &TDataSet::Events()
{
    // Fail throws, so when the data module owns the events the reference is never handed out.
    if (m_eventsOwnedByModule)
        Fail(QStringLiteral("Its events belong to the data module; attach handlers through its Rules."));
    return m_events;
}

void TDataSet::Fail(const QString &message) const
{
    // Every failure carries the dataset's name as a prefix, e.g. "Orders: Record not found.".
    throw EDatabaseError(Name() + QStringLiteral(": ") + message, 0, false);
}

// ---- opening and closing -------------------------------------------------------------

void TDataSet::Open()
{
    if (Active())
        return;
    if (m_events.BeforeOpen)
        m_events.BeforeOpen(*this);
    openCursorAndFields();
    setState(dsBrowse);
    // The after-open handlers dress the fields: the controls are shown the rows once, dressed.
    DisableControls();
    // setState above has already sent UpdateState. This DataSetChange is only recorded, and
    // EnableControls sends it once AfterOpen has finished.
    DataEvent(TDataEvent::DataSetChange);
    try {
        if (m_events.AfterOpen)
            m_events.AfterOpen(*this);
    } catch (...) {
        // Enabling before rethrowing keeps the disable count balanced; without it the controls
        // would stay held.
        EnableControls();
        throw;
    }
    EnableControls();
    // AfterScroll fires for the first row only when there is one, and only if AfterOpen left the
    // dataset open.
    if (Active() && !IsEmpty() && m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

void TDataSet::openCursorAndFields()
{
    const std::vector<TFieldDef> defs = OpenCursor();
    // Marked open before binding, so the catch below and the end of data in fetchRows each close
    // the source cursor through closeCursor.
    m_cursorOpen = true;
    // A fresh open reads from the forward cursor, has no positional rows pending, and may show one
    // read error to the user again.
    m_positioned = m_moreAtEnd = m_readErrorReported = false;
    try {
        bindFields(defs);
        m_rows.clear();
        if (FetchAllOnOpen())
            fetchAll();
        else
            fetchRows(FetchChunk);
        // Bof is always set on open; Eof only when nothing came back. Row 0, when there is one, is
        // loaded and calculated as the current row.
        m_bof = true;
        m_eof = m_rows.isEmpty();
        setCurrentRow(m_rows.isEmpty() ? -1 : 0);
    } catch (...) {
        // A failure leaves the cursor closed, no rows and no current row.
        closeCursor();
        m_rows.clear();
        m_recNo = -1;
        throw;
    }
}

void TDataSet::Close()
{
    if (!Active())
        return;
    if (m_events.BeforeClose)
        m_events.BeforeClose(*this);
    closeCursor();
    m_positioned = m_moreAtEnd = false;
    m_rows.clear();
    m_recNo = -1;
    m_bof = m_eof = true;
    m_original.clear();
    m_modified = false;
    // Calculated slots stay in m_current as nulls, so fields read null while the dataset is
    // closed.
    m_current.assign(m_owned.size(), QVariant());
    setState(dsInactive);
    DataEvent(TDataEvent::DataSetChange);
    if (m_events.AfterClose)
        m_events.AfterClose(*this);
}

// Data fields come from each open; when the columns are the same as last time the
// field objects stay (pointers held elsewhere remain good) but start from the defaults.
void TDataSet::bindFields(const std::vector<TFieldDef> &defs)
{
    // Calculated fields are gathered in display order before m_fields is rebuilt, so that order
    // survives reopening.
    std::vector<TField *> calculated;
    for (TField *field : m_fields) {
        if (field->Calculated())
            calculated.push_back(field);
    }
    // Only a different column set replaces the data fields. Calculated fields move across as the
    // same objects, after the new data fields, so data slots stay first.
    if (!sameDataFields(defs)) {
        std::vector<std::unique_ptr<TField>> owned;
        for (const TFieldDef &def : defs) {
            owned.push_back(std::make_unique<TField>(*this, def.name, def.kind, TFieldCategory::Data));
            owned.back()->m_size = def.size;
            owned.back()->m_money = def.money;
        }
        for (auto &field : m_owned) {
            if (field->Calculated())
                owned.push_back(std::move(field));
        }
        m_owned = std::move(owned);
        m_dataFieldCount = int(defs.size());
    }
    // Display order is rebuilt on every open: data fields in source order, which undoes any
    // moveField among them, then calculated fields in their earlier order.
    m_fields.clear();
    for (int i = 0; i < m_dataFieldCount; ++i) {
        m_owned[size_t(i)]->resetPresentation();
        m_fields.push_back(m_owned[size_t(i)].get());
    }
    m_fields.insert(m_fields.end(), calculated.begin(), calculated.end());
    // Slots follow m_owned, so a row vector of m_dataFieldCount values lines up with the data
    // fields, and the calculated slots follow them.
    renumberSlots();
    m_current.assign(m_owned.size(), QVariant());
}

bool TDataSet::sameDataFields(const std::vector<TFieldDef> &defs) const
{
    // Columns are compared by position, so the same names in another order count as different.
    if (int(defs.size()) != m_dataFieldCount)
        return false;
    for (size_t i = 0; i < defs.size(); ++i) {
        const TField &field = *m_owned[i];
        if (field.FieldName() != defs[i].name || field.Kind() != defs[i].kind || field.Size() != defs[i].size
            || field.Money() != defs[i].money)
            return false;
    }
    return true;
}

void TDataSet::renumberSlots()
{
    for (size_t i = 0; i < m_owned.size(); ++i)
        m_owned[i]->m_slot = int(i);
}

// ---- fetching ------------------------------------------------------------------------

int TDataSet::fetchRows(int count)
{
    // Once positioned, rows past the end come by position, not from the forward cursor.
    if (m_positioned)
        return fetchRowsAtEnd(count);
    const int first = m_rows.size();
    Values values;
    int added = 0;
    while (added < count && m_cursorOpen) {
        // A fresh vector of nulls each round, so FetchRow never sees values left over from the
        // previous row.
        values.assign(size_t(m_dataFieldCount), QVariant());
        bool fetched = false;
        try {
            fetched = FetchRow(values);
        } catch (...) {
            closeCursor();
            throw;
        }
        // End of data closes the cursor; m_cursorOpen then ends this loop and every later call.
        if (!fetched) {
            closeCursor();
            break;
        }
        toKinds(values);
        m_rows.append(values);
        ++added;
    }
    // One event covers the whole batch: with 10 rows held and 3 added, it reports rows 10 to 12.
    if (added > 0 && Active())
        DataEvent(TDataEvent::RowsInserted, nullptr, first, first + added - 1);
    return added;
}

void TDataSet::toKinds(Values &values) const
{
    // Resizing first evens out a source that gives more or fewer values than there are data
    // fields: extras are dropped and missing ones are added as null.
    values.resize(size_t(m_dataFieldCount));
    for (int i = 0; i < m_dataFieldCount; ++i)
        values[size_t(i)] = ToKind(m_owned[size_t(i)]->Kind(), values[size_t(i)]);
}

void TDataSet::fetchAll()
{
    // Reads batches of twenty chunks until canFetchMore reports nothing left.
    while (canFetchMore())
        fetchRows(20 * FetchChunk);
}

void TDataSet::ensureFetched(int row)
{
    // Fetches at least one chunk, or every missing row at once. With 10 rows held, row 99 wanted
    // and a chunk of 50, one call asks for 90. It stops when the source runs out, so the row may
    // still lie beyond the list.
    while (row >= m_rows.size() && canFetchMore())
        fetchRows(std::max(FetchChunk, row - m_rows.size() + 1));
}

void TDataSet::fetchMore()
{
    if (Active())
        fetchRows(FetchChunk);
}

// ---- reading by position ---------------------------------------------------------------

int TDataSet::SeekPosition(const QList<TField *> &, const QVariantList &, TLocateOptions)
{
    // -2 tells findRow that the source cannot say where the row is, so the scan goes on. -1 would
    // mean certainly absent, and a value of 0 or more a source position.
    return -2;
}

bool TDataSet::FetchRowsAt(int, int, const TNeighbours &, std::vector<Values> &)
{
    // False means no positional reads: fetchRowsAtEnd then adds nothing and leaves m_moreAtEnd
    // false.
    return false;
}

void TDataSet::ListChanged()
{
    AddLine(Name() + QStringLiteral(": rows were inserted or deleted while the list was read; it is read again"));
    // Many notices before the timer fires lead to one read: only the first one sets the flag and
    // schedules it.
    if (std::exchange(m_readAgainPending, true))
        return;
    // The zero timer runs after the current work and is dropped if the dataset is destroyed first.
    // The flag is cleared before reading, so a notice during the read schedules another one.
    QTimer::singleShot(0, this, [this] {
        m_readAgainPending = false;
        try {
            readAgain();
        } catch (const std::exception &e) {
            reportReadError(e);
        }
    });
}

// Only in browse state: a pending change is the user's, and the list is read again after
// its post anyway.
void TDataSet::readAgain()
{
    if (m_state != dsBrowse)
        return;
    const QString fields = RowIdentityFields();
    QVariantList values;
    // Identity values are taken only from a loaded row. For a hole there are none, and after
    // reopening the dataset stays on its first row.
    if (!fields.isEmpty() && m_recNo >= 0 && m_rows.isLoaded(m_recNo)) {
        for (const TField *field : fieldList(fields))
            values << field->Value();
    }
    WithControlsHeld(*this, [&] {
        Close();
        Open();
        // One identity field is passed as a plain value and several as a list, which is what
        // keyValueList expects.
        if (!values.isEmpty())
            Locate(fields, values.size() == 1 ? values.first() : QVariant(values));
        return true;
    });
}

// A row the dataset holds as the source gave it: not a hole, not a row being inserted.
bool TDataSet::heldRow(int row, Values &values) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows.isLoaded(row) || (m_state == dsInsert && row == m_recNo))
        return false;
    values = m_rows.values(row);
    return true;
}

// The place in the source of a row: a row being inserted is not there yet.
int TDataSet::sourcePosition(int row) const
{
    // Example: with a new row at 5, row 8 here is row 7 in the source, and rows above the new row
    // keep their index.
    return (m_state == dsInsert && m_recNo >= 0 && row > m_recNo) ? row - 1 : row;
}

int TDataSet::fetchRowsAtEnd(int count)
{
    if (!m_moreAtEnd)
        return 0;
    std::vector<Values> rows;
    m_moreAtEnd = false; // stays so when the read fails
    Values last;
    TNeighbours neighbours;
    // The last held row goes along as the neighbour before, so the source can read on after it. A
    // hole or the row being inserted gives no neighbour.
    if (heldRow(m_rows.size() - 1, last))
        neighbours.before = &last;
    if (!FetchRowsAt(sourcePosition(m_rows.size()), count, neighbours, rows))
        return 0;
    // A full batch means there may be more; a short one ends reading at the end. Asking for 50 and
    // getting 12 stops further fetches.
    m_moreAtEnd = int(rows.size()) == count;
    const int first = m_rows.size();
    for (Values &values : rows) {
        toKinds(values);
        m_rows.append(values);
    }
    if (!rows.empty() && Active())
        DataEvent(TDataEvent::RowsInserted, nullptr, first, m_rows.size() - 1);
    return int(rows.size());
}

// Fills the holes around a row with one read. Near a row it holds, the read reaches it,
// so that the source can read on from that row and tell whether the rows still meet.
// Rows the source no longer has (deleted meanwhile) stay holes until the dataset is read
// again.
void TDataSet::ensureLoaded(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.isLoaded(row))
        return;
    const int runStart = m_rows.holeRunStart(row);
    const int runEnd = m_rows.holeRunEnd(row);
    // Example with a chunk of 50 and a hole run from 100 to 399, end 400 exclusive: row 250 reads
    // 225 to 274. Row 160 first gets 135 to 184, then start moves to 100 because 35 rows to the
    // run start is within a chunk, so 100 to 184 are read.
    int start = std::max(runStart, row - FetchChunk / 2);
    int end = std::min(runEnd, start + FetchChunk);
    if (start - runStart <= FetchChunk)
        start = runStart;
    if (runEnd - end <= FetchChunk)
        end = runEnd;
    Values before;
    Values after;
    TNeighbours neighbours;
    // The held rows just outside the read go along as neighbours, so the source can check that the
    // rows it returns still meet them.
    if (heldRow(start - 1, before))
        neighbours.before = &before;
    if (heldRow(end, after))
        neighbours.after = &after;
    std::vector<Values> rows;
    try {
        // The boolean result is not used; the number of rows returned decides what is filled.
        FetchRowsAt(sourcePosition(start), end - start, neighbours, rows);
    } catch (const std::exception &e) {
        // Asked while a grid paints: the rows stay holes, shown empty, and are asked again.
        reportReadError(e);
        return;
    }
    // Fewer rows than asked leave the rest as holes, and extra rows are ignored.
    const int filled = std::min(end - start, int(rows.size()));
    for (int i = 0; i < filled; ++i) {
        toKinds(rows[size_t(i)]);
        m_rows.fill(start + i, rows[size_t(i)]);
    }
}

// Every failure goes to the trace; the user hears of the first one of an open, after the
// paint or navigation that met it has finished.
void TDataSet::reportReadError(const std::exception &error)
{
    const QString message = exceptionMessage(error);
    AddLine(QStringLiteral("*** ERROR *** ") + message);
    // Each open resets m_readErrorReported, so the user sees at most one dialog per open.
    if (std::exchange(m_readErrorReported, true))
        return;
    // The message is captured by value, and the dialog comes from the event loop once the current
    // paint or navigation is over.
    QTimer::singleShot(0, this, [message] { ShowError(message); });
}

// Makes the row at a place of the source one of the dataset's: rows already here are
// used as they are; a place further down closes the forward cursor, leaves holes up to
// a window of rows read around the place, and from then on rows come by position.
// Returns the row for the place.
int TDataSet::placeAt(int position)
{
    if (position < m_rows.size())
        return position;
    // Jumping ahead ends forward reading until the next open; from here on, fetches go through
    // fetchRowsAtEnd.
    closeCursor();
    m_positioned = m_moreAtEnd = true;
    const int first = m_rows.size();
    // Example with a chunk of 50: with 200 rows held and position 1000, start is 975, holes 200 to
    // 974 are added and reported, then 975 to 1024 are read. For position 210, start stays 200 and
    // no holes are made.
    const int start = std::max(first, position - FetchChunk / 2);
    m_rows.appendHoles(start - first);
    if (start > first && Active())
        DataEvent(TDataEvent::RowsInserted, nullptr, first, start - 1);
    fetchRowsAtEnd(FetchChunk);
    return position;
}

void TDataSet::closeCursor()
{
    // m_cursorOpen guards CloseCursor, so it runs once per open whichever path gets here.
    if (!m_cursorOpen)
        return;
    m_cursorOpen = false;
    CloseCursor();
}

// ---- the current row -----------------------------------------------------------------

void TDataSet::loadCurrent()
{
    if (m_recNo < 0) {
        // With no current row every slot is null, calculated slots included until calculate fills
        // them.
        m_current.assign(m_owned.size(), QVariant());
    } else {
        // A hole is read first, so the current row shows its values if the read succeeds.
        ensureLoaded(m_recNo);
        m_current = m_rows.values(m_recNo);
    }
    // Stored rows hold only data values; the resize adds the calculated slots.
    m_current.resize(m_owned.size());
    calculate(m_current);
}

void TDataSet::setCurrentRow(int row)
{
    m_recNo = row;
    loadCurrent();
}

void TDataSet::scrollTo(int row)
{
    // The same row causes no reload and no DataSetScroll, though callers still fire AfterScroll.
    if (row == m_recNo)
        return;
    setCurrentRow(row);
    DataEvent(TDataEvent::DataSetScroll);
}

void TDataSet::calculate(Values &buffer)
{
    // With no calculated or lookup fields there is nothing to do, and OnCalcFields is not called.
    if (m_dataFieldCount == int(m_owned.size()))
        return;
    CalcScope scope(*this, buffer);
    for (size_t i = size_t(m_dataFieldCount); i < m_owned.size(); ++i) {
        const TField &field = *m_owned[i];
        // Plain calculated slots are cleared first, so a value from another row never survives
        // when the handler leaves a field unset. Lookup slots are filled before the handler runs,
        // so it can read them.
        buffer[i] = field.Category() == TFieldCategory::Lookup ? lookupValue(field, buffer) : QVariant();
    }
    if (m_events.OnCalcFields)
        m_events.OnCalcFields(*this);
}

QVariant TDataSet::lookupValue(const TField &field, const Values &buffer)
{
    TDataSet *other = field.LookupDataSet();
    // A missing or closed lookup dataset yields null, not an error.
    if (!other || !other->Active())
        return QVariant();
    QVariantList keys;
    // Keys are read from the given buffer by slot, so this also works for rows other than the
    // current one.
    for (const TField *key : fieldList(field.KeyFields()))
        keys << buffer[size_t(key->m_slot)];
    return other->Lookup(
        field.LookupKeyFields(), keys.size() == 1 ? keys.first() : QVariant(keys), field.LookupResultField());
}

QVariant TDataSet::OldValue(const TField &field) const
{
    // In edit, the snapshot taken by Edit answers. In browse, the current values are already the
    // stored ones.
    if (m_state == dsInsert || field.Calculated())
        return QVariant();
    if (m_state == dsEdit && size_t(field.m_slot) < m_original.size())
        return m_original[size_t(field.m_slot)];
    return m_current[size_t(field.m_slot)];
}

QVariant TDataSet::valueAt(int row, const TField &field)
{
    // The current row answers from m_current, so unposted edits and a row being inserted show.
    if (row == m_recNo && Active())
        return m_current[size_t(field.m_slot)];
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    ensureLoaded(row);
    // Calculated values are never stored. Each read of another row runs calculate, and so
    // OnCalcFields, on a temporary buffer.
    if (!field.Calculated())
        return m_rows.value(row, field.m_slot);
    Values buffer = m_rows.values(row);
    buffer.resize(m_owned.size());
    calculate(buffer);
    return buffer[size_t(field.m_slot)];
}

// ---- navigation ----------------------------------------------------------------------

bool TDataSet::IsEmpty() const
{
    return m_state != dsInsert && m_rows.isEmpty();
}

void TDataSet::First()
{
    checkActive();
    // CheckBrowseMode first posts or cancels a pending edit, so moving never leaves one behind.
    CheckBrowseMode();
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrollTo(m_rows.isEmpty() ? -1 : 0);
    // AfterScroll fires even when the dataset was already on the first row.
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

void TDataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    // Every row is fetched so the last row is the true last, which may read the whole result.
    fetchAll();
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrollTo(m_rows.size() - 1);
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

int TDataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    int moved = 0;
    if (distance > 0 && !m_eof) {
        ensureFetched(m_recNo + distance);
        // Forward example: on row 5, moving 10 with 12 rows in all gives target 11 and moved 6,
        // and Eof is set because 6 falls short of 10.
        const int target = std::min(m_recNo + distance, m_rows.size() - 1);
        moved = target - m_recNo;
        m_bof = false;
        m_eof = moved < distance;
        scrollTo(target);
    } else if (distance < 0 && !m_bof) {
        // Backward example: on row 3, moving -5 gives target 0 and moved -3, so Bof is set.
        // Landing exactly on row 0 with -3 leaves Bof clear.
        const int target = std::max(m_recNo + distance, 0);
        moved = target - m_recNo;
        m_eof = false;
        m_bof = moved > distance;
        scrollTo(target);
    }
    // A zero distance, or a move at Bof or Eof, changes nothing but still fires AfterScroll.
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
    return moved;
}

int TDataSet::RecordCount()
{
    if (!Active())
        return 0;
    // Counting fetches every remaining row from the source.
    fetchAll();
    return m_rows.size();
}

// ---- finding rows --------------------------------------------------------------------

namespace {

// Compares one field of candidate rows with a wanted value, by the field's kind.
class KeyMatcher
{
public:
    // Partial keys always compare as text, even for fields that are not text, through the field's
    // TextOf form.
    KeyMatcher(const TField &field, const QVariant &wanted, TLocateOptions options)
        : m_field(field),
          m_byText(IsTextKind(field.Kind()) || options.testFlag(loPartialKey)),
          m_partial(options.testFlag(loPartialKey)),
          m_case(options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive)
    {
        m_wantNull = wanted.isNull();
        if (m_byText) {
            m_text = wanted.toString();
        } else {
            bool ok = false;
            // A wanted value that cannot be converted to the field's kind makes the matcher match
            // no filled value.
            m_value = ToKind(field.Kind(), wanted, &ok);
            m_impossible = !ok;
        }
    }

    bool matches(const QVariant &value) const
    {
        // Null matches only null in both directions, so a null wanted value never matches a filled
        // one.
        if (m_wantNull || value.isNull())
            return m_wantNull && value.isNull();
        if (m_impossible)
            return false;
        if (!m_byText)
            return value == m_value;
        const QString text = IsTextKind(m_field.Kind()) ? value.toString() : m_field.TextOf(value);
        return m_partial ? text.startsWith(m_text, m_case) : text.compare(m_text, m_case) == 0;
    }

    const TField &field() const { return m_field; }

private:
    const TField &m_field;
    bool m_byText;
    bool m_partial;
    Qt::CaseSensitivity m_case;
    bool m_wantNull = false;
    bool m_impossible = false;
    QString m_text;
    QVariant m_value;
};

} // namespace

QList<TField *> TDataSet::fieldList(const QString &names) const
{
    QList<TField *> fields;
    // Names are split on semicolons and trimmed, so " A ; ;B" gives A and B. An unknown name
    // throws through FieldByName.
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            fields << &FieldByName(name.trimmed());
    }
    return fields;
}

int TDataSet::findRow(const QList<TField *> &fields, const QVariantList &values, TLocateOptions options)
{
    // A count mismatch, or no fields at all, throws before anything is read.
    if (fields.isEmpty() || fields.size() != values.size())
        Fail(QStringLiteral("Locate needs one value for each key field."));
    std::vector<KeyMatcher> matchers;
    for (int i = 0; i < fields.size(); ++i)
        matchers.emplace_back(*fields[i], values[i], options);
    const auto matchesAt = [&](int row) {
        return std::all_of(
            matchers.begin(), matchers.end(), [&](const KeyMatcher &m) { return m.matches(valueAt(row, m.field())); });
    };
    // The rows read from the top, and one more chunk, cost no round trip to the source.
    int row = 0;
    // The first pass stops at the first hole.
    for (; row < m_rows.size() && m_rows.isLoaded(row); ++row) {
        if (matchesAt(row))
            return row;
    }
    // This runs only when the loaded rows reach the end without a hole and the forward cursor is
    // still in use.
    if (row == m_rows.size() && !m_positioned && fetchRows(FetchChunk) > 0) {
        for (; row < m_rows.size(); ++row) {
            if (matchesAt(row))
                return row;
        }
    }
    // Further down, the source may know where the row is.
    if (row < m_rows.size() || canFetchMore()) {
        // -1 ends the search at once. A position places that row in the list, and max keeps the
        // scan from going back over rows already checked. Any other value leaves the scan where it
        // is.
        const int position = SeekPosition(fields, values, options);
        if (position == -1)
            return -1;
        if (position >= 0)
            row = std::max(row, placeAt(position));
    }
    // Sequential scan: valueAt loads holes and further rows are fetched a chunk at a time. An
    // empty fetch means not found.
    for (;; ++row) {
        if (row >= m_rows.size() && fetchRows(FetchChunk) == 0)
            return -1;
        if (matchesAt(row))
            return row;
    }
}

namespace {

QVariantList keyValueList(const QVariant &keyValues, int fieldCount)
{
    // Several key fields need a list. One key field wraps a single value, so 7 becomes [7], but a
    // value that is already a list is taken as it stands.
    if (fieldCount != 1 || keyValues.metaType().id() == QMetaType::QVariantList)
        return keyValues.toList();
    return {keyValues};
}

} // namespace

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const QList<TField *> fields = fieldList(keyFields);
    const int row = findRow(fields, keyValueList(keyValues, fields.size()), options);
    if (row < 0)
        return false;
    // A found row clears Bof and Eof.
    m_bof = m_eof = false;
    scrollTo(row);
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
    return true;
}

QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField)
{
    // Lookup neither checks browse mode nor moves the cursor, but findRow may fetch rows or switch
    // to positional reading and send RowsInserted.
    if (!Active())
        return QVariant();
    const QList<TField *> fields = fieldList(keyFields);
    const TField &result = FieldByName(resultField);
    const int row = findRow(fields, keyValueList(keyValues, fields.size()), {});
    return row < 0 ? QVariant() : valueAt(row, result);
}

TBookmark TDataSet::GetBookmark() const
{
    TBookmark bookmark;
    // A bookmark holds the row's id, not its index, so it still finds the row after rows above it
    // are inserted or removed.
    if (Active() && m_recNo >= 0)
        bookmark.m_id = m_rows.id(m_recNo);
    return bookmark;
}

TBookmark TDataSet::BookmarkAt(int row) const
{
    TBookmark bookmark;
    if (Active() && row >= 0 && row < m_rows.size())
        bookmark.m_id = m_rows.id(row);
    return bookmark;
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    // Fails for null bookmarks, closed datasets and rows no longer in the list.
    return Active() && !bookmark.isNull() && m_rows.indexOfId(bookmark.m_id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    checkActive();
    CheckBrowseMode();
    const int row = bookmark.isNull() ? -1 : m_rows.indexOfId(bookmark.m_id);
    // Fail throws, so scrollTo is reached only with a row that exists.
    if (row < 0)
        Fail(QStringLiteral("Record not found."));
    m_bof = m_eof = false;
    scrollTo(row);
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

// ---- editing -------------------------------------------------------------------------

void TDataSet::checkActive() const
{
    if (!Active())
        Fail(QStringLiteral("Cannot perform this operation on a closed dataset."));
}

void TDataSet::checkCanModify() const
{
    if (!CanModify())
        Fail(QStringLiteral("Cannot modify a read-only dataset."));
}

// A row whose values could not be read has nothing to write back or to find by.
void TDataSet::checkCurrentRowRead()
{
    if (m_recNo < 0 || m_rows.isLoaded(m_recNo))
        return;
    ensureLoaded(m_recNo);
    if (!m_rows.isLoaded(m_recNo))
        Fail(QStringLiteral("The current record could not be read; read the list again."));
    // The reload replaces the empty values shown for the hole, and RecordChange tells the
    // controls.
    loadCurrent();
    DataEvent(TDataEvent::RecordChange);
}

void TDataSet::Edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    // Editing an empty dataset starts an insert instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    checkCanModify();
    checkCurrentRowRead();
    if (m_events.BeforeEdit)
        m_events.BeforeEdit(*this);
    // Snapshot of the stored data values, without calculated slots. WriteUpdate receives it on
    // Post, and OldValue reads from it.
    m_original = m_rows.values(m_recNo);
    m_modified = false;
    setState(dsEdit);
    DataEvent(TDataEvent::RecordChange);
    if (m_events.AfterEdit)
        m_events.AfterEdit(*this);
}

void TDataSet::Insert()
{
    beginInsert(false);
}

void TDataSet::Append()
{
    beginInsert(true);
}

void TDataSet::beginInsert(bool atEnd)
{
    checkActive();
    CheckBrowseMode();
    checkCanModify();
    if (m_events.BeforeInsert)
        m_events.BeforeInsert(*this);
    // Append fetches everything so the new row goes below the true last row. Insert puts it at the
    // current index and pushes the current row down.
    if (atEnd)
        fetchAll();
    const int row = (atEnd || m_recNo < 0) ? m_rows.size() : m_recNo;
    // Kept so that a discarded insert returns to the row that was current.
    m_recNoBeforeInsert = m_recNo;
    m_rows.insert(row, Values(size_t(m_dataFieldCount)));
    m_recNo = row;
    m_bof = m_eof = false;
    m_current.assign(m_owned.size(), QVariant());
    m_original.clear();
    // Controls hear of the new row before the state changes to insert.
    DataEvent(TDataEvent::RowsInserted, nullptr, row, row);
    setState(dsInsert);
    try {
        calculate(m_current);
        if (m_events.OnNewRecord)
            m_events.OnNewRecord(*this);
    } catch (...) {
        discardInsert();
        setState(dsBrowse);
        DataEvent(TDataEvent::DataSetScroll);
        throw;
    }
    // Cleared after OnNewRecord so defaults set there do not count as changes; CheckBrowseMode
    // then cancels an untouched new row instead of posting it.
    m_modified = false;
    DataEvent(TDataEvent::DataSetScroll);
    if (m_events.AfterInsert)
        m_events.AfterInsert(*this);
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

// Observers hear of a removed row with the cursor, Bof and Eof already where they end up.
void TDataSet::discardInsert()
{
    const int row = m_recNo;
    m_rows.remove(row);
    m_bof = m_eof = m_rows.isEmpty();
    // Example: with rows 0 to 9 and a new row appended at 10 from row 5, removing it returns to
    // row 5. From an empty dataset m_recNoBeforeInsert is -1, so no row is current.
    setCurrentRow(std::min(m_recNoBeforeInsert, m_rows.size() - 1));
    DataEvent(TDataEvent::RowsRemoved, nullptr, row, row);
}

void TDataSet::Post()
{
    // UpdateRecord lets controls push text still being typed into the fields. It goes out even
    // while controls are disabled.
    UpdateRecord();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    if (m_events.BeforePost)
        m_events.BeforePost(*this);
    // BeforePost may itself post or cancel, so the state is checked again.
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    // Only data values are written; calculated slots stay behind.
    const Values values(m_current.begin(), m_current.begin() + m_dataFieldCount);
    // Errors other than a conflict go on uncaught, leaving the dataset in edit or insert with the
    // typed values kept.
    try {
        // The row write and OnWriteDetails are handed to WriteUnit together, in one call.
        WriteUnit([&] {
            if (m_state == dsEdit)
                WriteUpdate(m_original, values);
            else
                WriteInsert(values);
            if (m_events.OnWriteDetails)
                m_events.OnWriteDetails(*this);
        });
    } catch (const EWriteConflict &) {
        // A new row keeps what was typed; a changed row shows what is stored now.
        if (m_state == dsEdit) {
            const Values original = m_original;
            Cancel();
            rereadRow(original);
        }
        throw;
    }
    // The list keeps the row as the source now stores it, falling back to the written values.
    m_rows.replace(m_recNo, storedOrWritten(values));
    m_original.clear();
    m_modified = false;
    loadCurrent();
    setState(dsBrowse);
    DataEvent(TDataEvent::DataSetScroll);
    if (m_events.AfterPost)
        m_events.AfterPost(*this);
}

// Other workstations may have changed columns this post did not write: the row is shown
// as stored, so that it is found again by what it holds.
TDataSet::Values TDataSet::storedOrWritten(const Values &written)
{
    Values stored;
    try {
        // Errors are traced, not thrown: the write has already succeeded, so the written values
        // are kept.
        if (!ReadRowAgain(written, stored))
            return written;
    } catch (const std::exception &error) {
        AddLine(QStringLiteral("*** ERROR *** ") + exceptionMessage(error));
        return written;
    }
    toKinds(stored);
    return stored;
}

// After a refused write the row is read again where it stands; a row that is gone
// leaves the dataset read again from the start.
void TDataSet::rereadRow(const Values &row)
{
    Values stored;
    // A row that is gone causes a reopen, which returns to the first row.
    if (!ReadRowAgain(row, stored)) {
        Close();
        Open();
        return;
    }
    toKinds(stored);
    m_rows.replace(m_recNo, stored);
    loadCurrent();
    DataEvent(TDataEvent::DataSetScroll);
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

bool TDataSet::RefreshCurrentRow()
{
    checkActive();
    // Works only in browse with a current row. It also returns false when the source no longer
    // finds the row, which then stays as it was.
    if (m_state != dsBrowse || m_recNo < 0)
        return false;
    Values stored;
    if (!ReadRowAgain(m_rows.values(m_recNo), stored))
        return false;
    toKinds(stored);
    m_rows.replace(m_recNo, stored);
    loadCurrent();
    DataEvent(TDataEvent::RecordChange);
    return true;
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    if (m_events.BeforeCancel)
        m_events.BeforeCancel(*this);
    const bool wasInsert = m_state == dsInsert;
    m_original.clear();
    m_modified = false;
    // An edited row reloads from the list, dropping what was typed; a new row is removed.
    if (wasInsert)
        discardInsert();
    else
        loadCurrent();
    setState(dsBrowse);
    // Removing a new row moves the cursor, so controls get a scroll; after an edit only the record
    // needs redrawing.
    DataEvent(wasInsert ? TDataEvent::DataSetScroll : TDataEvent::RecordChange);
    if (m_events.AfterCancel)
        m_events.AfterCancel(*this);
}

void TDataSet::Delete()
{
    checkActive();
    // Deleting the row being inserted only cancels it.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        Fail(QStringLiteral("Cannot perform this operation on an empty dataset."));
    checkCanModify();
    // A hole cannot be deleted, because its values are what WriteDelete receives.
    checkCurrentRowRead();
    if (m_events.BeforeDelete)
        m_events.BeforeDelete(*this);
    const int row = m_recNo;
    try {
        WriteUnit([&] {
            WriteDelete(m_rows.values(row));
            if (m_events.OnDeleteDetails)
                m_events.OnDeleteDetails(*this);
        });
    } catch (const EWriteConflict &) {
        // On a conflict the row is read again, or the dataset reopened if the row is gone, and the
        // error goes on.
        rereadRow(m_rows.values(row));
        throw;
    }
    // The row after it becomes current: fetched first, so observers hear of new rows at
    // the end before they hear of the removed one. The row is gone from the database
    // whether or not that read succeeds, so it goes from the list in any case.
    std::exception_ptr readFailure;
    try {
        ensureFetched(row + 1);
    } catch (...) {
        readFailure = std::current_exception();
    }
    m_rows.remove(row);
    m_original.clear();
    m_modified = false;
    m_bof = m_eof = m_rows.isEmpty();
    // The row after takes the deleted row's index. With 5 rows, deleting row 2 makes the former
    // row 3 current at index 2. Deleting row 4 moves to the new last row, 3. An empty list leaves
    // -1.
    setCurrentRow(std::min(row, m_rows.size() - 1));
    DataEvent(TDataEvent::RowsRemoved, nullptr, row, row);
    // A Delete made during an edit ends that edit here without posting it.
    setState(dsBrowse);
    DataEvent(TDataEvent::DataSetScroll);
    // The read failure is raised only once the list and the state agree, and then AfterDelete and
    // AfterScroll are skipped.
    if (readFailure)
        std::rethrow_exception(readFailure);
    if (m_events.AfterDelete)
        m_events.AfterDelete(*this);
    if (m_events.AfterScroll)
        m_events.AfterScroll(*this);
}

void TDataSet::CheckBrowseMode()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    UpdateRecord();
    // Posts only when setFieldValue has set a field since Edit or since OnNewRecord; otherwise the
    // edit is cancelled.
    if (m_modified)
        Post();
    else
        Cancel();
}

void TDataSet::UpdateRecord()
{
    if (m_state == dsEdit || m_state == dsInsert)
        DataEvent(TDataEvent::UpdateRecord);
}

void TDataSet::WriteInsert(const Values &)
{
    // Nothing is written here; only the read-only check runs.
    checkCanModify();
}

void TDataSet::WriteUpdate(const Values &, const Values &)
{
    checkCanModify();
}

void TDataSet::WriteDelete(const Values &)
{
    checkCanModify();
}

// ---- field values --------------------------------------------------------------------

QVariant TDataSet::fieldValue(const TField &field) const
{
    // m_active is the current row, or during a calculation the buffer being calculated. A slot
    // past the buffer reads as null.
    const Values &buffer = *m_active;
    const auto slot = size_t(field.m_slot);
    return slot < buffer.size() ? buffer[slot] : QVariant();
}

void TDataSet::setFieldValue(TField &field, const QVariant &value)
{
    // During a calculation only calculated fields may be set, and they go straight into the buffer
    // with no change mark and no event.
    if (m_calculating && field.Calculated()) {
        (*m_active)[size_t(field.m_slot)] = value;
        return;
    }
    // Data fields cannot change while a calculation runs.
    if (m_calculating || field.ReadOnly())
        Fail(QStringLiteral("Field '%1' cannot be modified.").arg(field.DisplayLabel()));
    if (m_state != dsEdit && m_state != dsInsert)
        Fail(QStringLiteral("Dataset not in edit or insert mode."));
    // Every value typed into an edit or a grid cell, or set by a rule, enters here.
    const QVariant entered
        = value.metaType().id() == QMetaType::QString ? QVariant(TextForDatabase(value.toString())) : value;
    // EnteredValue turns the entry into the stored value, then calculated fields are refreshed
    // before controls hear of the change.
    m_current[size_t(field.m_slot)] = EnteredValue(field, entered);
    m_modified = true;
    calculate(m_current);
    DataEvent(TDataEvent::FieldChange, &field);
}

// ---- fields --------------------------------------------------------------------------

TField *TDataSet::FindField(const QString &fieldName) const
{
    for (TField *field : m_fields) {
        // The match ignores case and covers every field, hidden ones included; the first one in
        // display order wins.
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

TField &TDataSet::FieldByName(const QString &fieldName) const
{
    TField *field = FindField(fieldName);
    if (!field)
        Fail(QStringLiteral("Field '%1' not found.").arg(fieldName));
    return *field;
}

QList<TField *> TDataSet::VisibleFields() const
{
    QList<TField *> visible;
    for (TField *field : m_fields) {
        if (field->Visible())
            visible << field;
    }
    return visible;
}

int TDataSet::fieldIndex(const TField &field) const
{
    const auto at = std::find(m_fields.begin(), m_fields.end(), &field);
    return at == m_fields.end() ? -1 : int(at - m_fields.begin());
}

void TDataSet::moveField(TField &field, int index)
{
    const int from = fieldIndex(field);
    // The index is clamped: with 5 fields, 9 means the end and -1 the start. Only display order
    // changes; slots and row values stay.
    const int to = std::clamp(index, 0, FieldCount() - 1);
    if (from < 0 || from == to)
        return;
    m_fields.erase(m_fields.begin() + from);
    m_fields.insert(m_fields.begin() + to, &field);
    DataEvent(TDataEvent::LayoutChange);
}

TField &TDataSet::AddCalculatedField(const QString &fieldName, TFieldKind kind)
{
    // Names are stored in upper case, and FindField ignores case, so "Total" and "TOTAL" clash.
    return addPersistentField(std::make_unique<TField>(*this, fieldName.toUpper(), kind, TFieldCategory::Calculated));
}

TField &TDataSet::AddLookupField(const QString &fieldName, TFieldKind kind, const QString &keyFields,
    TDataSet *lookupDataSet, const QString &lookupKeyFields, const QString &lookupResultField)
{
    auto field = std::make_unique<TField>(*this, fieldName.toUpper(), kind, TFieldCategory::Lookup);
    field->SetLookup(keyFields, lookupDataSet, lookupKeyFields, lookupResultField);
    return addPersistentField(std::move(field));
}

TField &TDataSet::addPersistentField(std::unique_ptr<TField> field)
{
    if (FindField(field->FieldName()))
        Fail(QStringLiteral("Field '%1' already exists.").arg(field->FieldName()));
    TField &added = *field;
    // Appended after all owned fields, so its slot is the new last index and data slots do not
    // move.
    m_owned.push_back(std::move(field));
    m_fields.push_back(&added);
    renumberSlots();
    m_current.resize(m_owned.size());
    // Only the current row is calculated now; valueAt works out the value for other rows when they
    // are read.
    if (Active())
        calculate(m_current);
    DataEvent(TDataEvent::LayoutChange);
    return added;
}

// ---- master, data sources, notifications ---------------------------------------------

TDataSource *TDataSet::MasterSource() const
{
    return m_masterSource;
}

void TDataSet::SetMasterSource(TDataSource *source)
{
    if (m_masterSource == source)
        return;
    // Refuses a source whose dataset is this one.
    if (source && source->DataSet() == this)
        Fail(QStringLiteral("A dataset cannot be its own master."));
    if (m_masterSource)
        m_masterSource->removeDetail(this);
    m_masterSource = source;
    if (source)
        source->addDetail(this);
}

void TDataSet::MasterChanged()
{
    if (!Active())
        return;
    // What the user typed in the detail is posted before it follows the master.
    CheckBrowseMode();
    // Controls are held so that the close and the open reach them as one DataSetChange, not an
    // emptied list followed by a full one.
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void TDataSet::EnableControls()
{
    // Nested disables count down. Only the last enable sends anything, and only if an event was
    // missed; an extra enable at zero is ignored.
    if (m_disableCount == 0 || --m_disableCount > 0 || !m_missedEvents)
        return;
    // UpdateState goes out only if the state now differs from m_disableState, so an edit begun and
    // ended while held sends none.
    const bool stateChanged = m_missedStateChange && m_state != m_disableState;
    m_missedEvents = m_missedStateChange = false;
    if (stateChanged)
        DataEvent(TDataEvent::UpdateState);
    DataEvent(TDataEvent::DataSetChange);
}

void TDataSet::setState(TDataSetState state)
{
    // An unchanged state sends no UpdateState.
    if (m_state == state)
        return;
    m_state = state;
    DataEvent(TDataEvent::UpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField *field, int first, int last)
{
    // While controls are disabled, every event but UpdateRecord is only noted. UpdateRecord still
    // goes out so Post can collect typed values.
    if (m_disableCount > 0 && event != TDataEvent::UpdateRecord) {
        m_missedEvents = true;
        m_missedStateChange = m_missedStateChange || event == TDataEvent::UpdateState;
        return;
    }
    const QList<QPointer<TDataSource>> sources = m_sources; // a handler may change the list
    for (const QPointer<TDataSource> &source : sources) {
        // QPointer skips sources destroyed by an earlier handler.
        if (source)
            source->dataEvent(event, field, first, last);
    }
}

void TDataSet::addDataSource(TDataSource *source)
{
    // Adding a source twice keeps one entry, so each source hears each event once.
    if (!m_sources.contains(source))
        m_sources << source;
}

void TDataSet::removeDataSource(TDataSource *source)
{
    m_sources.removeAll(source);
}
