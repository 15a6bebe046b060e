/*
 * Links an editing control to one field of a data source through hooks. showValue is called
 * whenever the control must re-show the field, writeValue when a pending change is written, and
 * setReadOnly with whether editing is refused. BeginUserChange comes before the control takes a
 * user change and puts the data set into edit mode. UpdateRecord writes the pending change on the
 * source's updateData signal or when WriteOnLeaving sees focus leave. m_modified marks that
 * pending change, and source signals re-show the value except where that flag or m_startingEdit
 * says the control's content must stay.
 */
#include "platform/BoundFieldLink.h"

#include "data/DataSource.h"
#include "data/Dialogs.h"
#include "trace/Exceptions.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

void ReportControlError(const std::exception &error)
{
    ShowError(exceptionMessage(error));
}

// Parented to the control, so the link is destroyed with it.
BoundFieldLink::BoundFieldLink(QObject *control, Hooks hooks) : QObject(control), m_hooks(std::move(hooks)) { }

void BoundFieldLink::SetDataSource(TDataSource *source)
{
    if (m_source == source)
        return;
    m_source = source;
    connectSource();
    Reset();
    updateReadOnly();
}

void BoundFieldLink::SetFieldName(const QString &fieldName)
{
    if (m_fieldName == fieldName)
        return;
    m_fieldName = fieldName;
    Reset();
    updateReadOnly();
}

// Clearing m_source forces SetDataSource past its early return, and the name is set without
// SetFieldName's own Reset, so the control is shown only once.
void BoundFieldLink::Bind(TDataSource *source, const QString &fieldName)
{
    m_fieldName = fieldName;
    m_source = nullptr;
    SetDataSource(source);
}

void BoundFieldLink::connectSource()
{
    // Only the connections made here are broken; with a null source the link is left with none.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!m_source)
        return;
    m_connections << connect(m_source, &TDataSource::dataChanged, this, &BoundFieldLink::onDataChanged)
                  << connect(m_source, &TDataSource::dataSetChanged, this, &BoundFieldLink::onDataSetChanged)
                  << connect(m_source, &TDataSource::layoutChanged, this, &BoundFieldLink::onLayoutChanged)
                  << connect(m_source, &TDataSource::stateChanged, this, &BoundFieldLink::onStateChanged)
                  << connect(m_source, &TDataSource::updateData, this, &BoundFieldLink::onUpdateData)
                  << connect(m_source, &QObject::destroyed, this, &BoundFieldLink::onDataSetChanged);
}

TDataSet *BoundFieldLink::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

TField *BoundFieldLink::Field() const
{
    TDataSet *dataSet = DataSet();
    // There is no field while the data set is closed or no name is set; for an unknown name,
    // FindField decides.
    if (!dataSet || !dataSet->Active() || m_fieldName.isEmpty())
        return nullptr;
    return dataSet->FindField(m_fieldName);
}

void BoundFieldLink::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateReadOnly();
}

bool BoundFieldLink::CanModify() const
{
    // An unbound control is editable unless set read-only; a bound one also needs a field that is
    // found and not read-only, in a data set that can be modified.
    if (m_readOnly)
        return false;
    if (!Bound())
        return true;
    const TField *field = Field();
    return field && !field->ReadOnly() && field->DataSet().CanModify();
}

bool BoundFieldLink::Editing() const
{
    const TDataSet *dataSet = DataSet();
    return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

bool BoundFieldLink::BeginUserChange()
{
    if (!Bound()) {
        m_modified = true;
        return true;
    }
    if (!CanModify()) {
        // A field made read-only after the control last looked is caught here.
        Reset();
        updateReadOnly();
        return false;
    }
    if (!Editing()) {
        // Starting the edit re-shows the row; the control already holds the user's change.
        m_startingEdit = true;
        try {
            // m_startingEdit keeps onDataChanged from re-showing the row during Edit, which would
            // overwrite the user's change.
            DataSet()->Edit();
        } catch (const std::exception &error) {
            m_startingEdit = false;
            ReportControlError(error);
            // A refused edit is reported and the stored value is re-shown, which undoes the user's
            // change in the control.
            Reset();
            return false;
        }
        m_startingEdit = false;
    }
    m_modified = true;
    return true;
}

void BoundFieldLink::UpdateRecord()
{
    // With a bound field not found, the change stays pending for a later attempt; an exception
    // from writeValue also leaves it pending.
    if (!m_modified)
        return;
    if (!Bound()) {
        m_modified = false;
        return;
    }
    if (!Field())
        return;
    m_hooks.writeValue();
    m_modified = false;
}

bool BoundFieldLink::CommitChange()
{
    // Reports an exception from writing and returns false, leaving the change pending.
    try {
        UpdateRecord();
    } catch (const std::exception &error) {
        ReportControlError(error);
        return false;
    }
    return true;
}

void BoundFieldLink::Reset()
{
    m_modified = false;
    // showValue is called only when bound or when a field name is set.
    if (Bound() || !m_fieldName.isEmpty())
        m_hooks.showValue();
}

void BoundFieldLink::onDataChanged(TField *field)
{
    if (m_startingEdit)
        return;
    // A null field means the whole record changed, so the control is re-shown.
    if (!field && m_source && m_source->RepeatingDataSetChange())
        return; // shown on dataSetChanged a moment ago
    if (field == nullptr || field == Field())
        Reset();
}

void BoundFieldLink::onDataSetChanged()
{
    Reset();
    updateReadOnly();
}

// Presentation changed (a label, a format, a field made read-only by the data module).
void BoundFieldLink::onLayoutChanged()
{
    // A pending user change survives presentation changes; only the read-only state is refreshed.
    if (!m_modified)
        Reset();
    updateReadOnly();
}

void BoundFieldLink::onStateChanged()
{
    // Leaving edit or insert state drops the pending flag without writing anything.
    if (!Editing())
        m_modified = false;
    updateReadOnly();
}

void BoundFieldLink::onUpdateData()
{
    UpdateRecord();
}

void BoundFieldLink::updateReadOnly()
{
    if (m_hooks.setReadOnly)
        m_hooks.setReadOnly(!CanModify());
}

bool LeftForAnotherControl(const QFocusEvent *event)
{
    // Focus moving to a popup, another window or the menu bar is not a leave, so the change stays
    // pending.
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void RefuseLeaving(QWidget *control, const std::exception &error)
{
    const QString message = exceptionMessage(error);
    QPointer<QWidget> guarded(control);
    // Deferred to the event loop, so the message and the refocusing do not run inside the
    // focus-out handling; the QPointer skips refocusing a control destroyed in the meantime.
    QTimer::singleShot(0, control, [guarded, message] {
        ShowError(message);
        if (guarded)
            guarded->setFocus(Qt::OtherFocusReason);
    });
}

void WriteOnLeaving(QWidget *control, BoundFieldLink &link, const QFocusEvent *event,
                    const std::function<void()> &check)
{
    // check runs first and may throw to reject the value; any exception keeps the change pending
    // and sends focus back to the control.
    if (!link.Modified() || !LeftForAnotherControl(event))
        return;
    try {
        if (check)
            check();
        link.UpdateRecord();
    } catch (const std::exception &error) {
        RefuseLeaving(control, error);
    }
}
