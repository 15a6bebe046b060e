/*
 * Relays a dataset's events to whatever is attached to this source. TDataSet calls dataEvent,
 * which turns each TDataEvent into Qt signals and the matching On... hook. The source registers
 * with its dataset through addDataSource and removeDataSource. It also lists the detail datasets
 * that follow its current row; on DataSetChange and DataSetScroll those details are re-read before
 * anything else is told. Both links are QPointers, so a destroyed dataset or detail reads as null
 * here and is skipped.
 */
#include "data/DataSource.h"

#include "data/DatabaseError.h"

#include <utility>

TDataSource::TDataSource(QObject *parent) : QObject(parent) {}

TDataSource::TDataSource(TDataSet *dataSet, QObject *parent) : QObject(parent)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    // Details keep a pointer to their master source; nulling it here leaves no living detail
    // pointing at this destroyed source.
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    for (const QPointer<TDataSet> &detail : std::as_const(m_details)) {
        if (detail)
            detail->m_masterSource = nullptr;
    }
}

TDataSet *TDataSource::DataSet() const
{
    return m_dataSet;
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    // Rebinding to the same dataset returns early, so listeners get no reset events for a change
    // that did not happen.
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    m_dataSet = dataSet;
    if (dataSet)
        dataSet->addDataSource(this);
    // Whatever shows this source now shows another dataset, and details follow it.
    dataEvent(TDataEvent::UpdateState, nullptr, -1, -1);
    dataEvent(TDataEvent::DataSetChange, nullptr, -1, -1);
}

TDataSourceEvents &TDataSource::Events()
{
    // Throws rather than hands out the hooks: assigning a handler would overwrite the module's
    // common step stored there.
    if (m_eventsOwnedByModule)
        throw EDatabaseError(objectName()
                + QStringLiteral(": Its events belong to the data module; attach handlers "
                                 "through its Rules."),
            0, false);
    return m_events;
}

TDataSetState TDataSource::State() const
{
    // A source with no dataset, or whose dataset was destroyed (the QPointer is then null),
    // reports dsInactive.
    return m_dataSet ? m_dataSet->State() : dsInactive;
}

void TDataSource::dataEvent(TDataEvent event, TField *field, int first, int last)
{
    switch (event) {
    case TDataEvent::UpdateState:
        emit stateChanged();
        if (m_events.OnStateChange)
            m_events.OnStateChange(*this);
        break;
    case TDataEvent::FieldChange:
        notifyDataChange(field);
        break;
    case TDataEvent::RecordChange:
        notifyDataChange(nullptr);
        break;
    case TDataEvent::DataSetChange: {
        refreshDetails();
        emit dataSetChanged();
        // The flag's previous value is saved and restored, also when a slot throws, so a
        // DataSetChange nested inside a slot does not clear the outer one's flag.
        const bool nested = std::exchange(m_repeatingDataSetChange, true);
        try {
            emit dataChanged(nullptr);
        } catch (...) {
            m_repeatingDataSetChange = nested;
            throw;
        }
        m_repeatingDataSetChange = nested;
        // The hook runs after the flag is restored, so OnDataChange sees RepeatingDataSetChange as
        // it was before this event.
        if (m_events.OnDataChange)
            m_events.OnDataChange(*this, nullptr);
        break;
    }
    case TDataEvent::DataSetScroll:
        refreshDetails();
        notifyDataChange(nullptr);
        break;
    case TDataEvent::LayoutChange:
        emit layoutChanged();
        break;
    case TDataEvent::UpdateRecord:
        emit updateData();
        if (m_events.OnUpdateData)
            m_events.OnUpdateData(*this);
        break;
    case TDataEvent::RowsInserted:
        emit rowsInserted(first, last);
        break;
    case TDataEvent::RowsRemoved:
        emit rowsRemoved(first, last);
        break;
    }
}

void TDataSource::notifyDataChange(TField *field)
{
    emit dataChanged(field);
    if (m_events.OnDataChange)
        m_events.OnDataChange(*this, field);
}

// Details are re-read before anything else hears of the move, so a handler that looks
// at them sees the rows of the new master row.
void TDataSource::refreshDetails()
{
    // Iterates a copy, so a detail that registers or unregisters during MasterChanged does not
    // disturb the loop.
    const QList<QPointer<TDataSet>> details = m_details;
    for (const QPointer<TDataSet> &detail : details) {
        if (detail)
            detail->MasterChanged();
    }
}

void TDataSource::addDetail(TDataSet *detail)
{
    // A detail is kept once however often it is added, so it is re-read once per master move.
    if (!m_details.contains(detail))
        m_details << detail;
}

void TDataSource::removeDetail(TDataSet *detail)
{
    m_details.removeAll(detail);
}
