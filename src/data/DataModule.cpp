/*
 * Builds the data module and routes the events of every catalogue dataset and its data source.
 * wireEvents fills their event members with closures that run the module's common step and then
 * the handler stored in the entry's TTableRules. The closures keep the entry by reference and read
 * its rules and controls only when the event fires. Handlers attached or replaced after wiring
 * therefore take effect without rewiring. Per-dataset screen controls are found through m_entryOf,
 * and entryOf raises EPelidor for a dataset outside it.
 */
#include "data/DataModule.h"

#include "data/DataFolder.h"
#include "data/ScreenPresentation.h"
#include "data/TextTableDataSet.h"

#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

namespace {

// Lets an event fire when the table attached no handler for it, since calling an empty
// std::function throws std::bad_function_call.
void run(const TDataSetNotifyEvent &handler, TDataSet &dataSet)
{
    if (handler)
        handler(dataSet);
}

} // namespace

// ---- lifetime ------------------------------------------------------------------------

TDataModule_PLD::TDataModule_PLD(const QString &connectionName, QObject *parent)
    : QObject(parent), m_connectionName(connectionName)
{
    PLD_TRACE("TDataModule_PLD.DataModuleCreate");
    setObjectName(QStringLiteral("DataModule_PLD"));
    buildCatalogue();
    buildUtilities();
    DataModule_PLD = this;
}

TDataModule_PLD::~TDataModule_PLD()
{
    PLD_TRACE("TDataModule_PLD.DataModuleDestroy");
    // Clears the global only while it still points here, so destroying an older module does not
    // unset a newer one.
    if (DataModule_PLD == this)
        DataModule_PLD = nullptr;
    // The datasets' events refer to the catalogue entries: the datasets go first.
    for (const auto &entry : m_catalogue)
        entry->controls = {};
    // Takes a copy first, because each deletion removes the child from children().
    const QObjectList owned = children();
    qDeleteAll(owned);
}

TSqlDataSet *TDataModule_PLD::newSqlDataSet(const QString &name, bool live)
{
    // Parented to the module, so the destructor deletes it and FindDataSet can find it by name.
    auto *query = new TSqlDataSet(name, this);
    query->SetConnectionName(m_connectionName);
    query->SetRequestLive(live);
    return query;
}

// ---- catalogue access ----------------------------------------------------------------

const TCatalogueDataSet *TDataModule_PLD::CatalogueEntry(const TDataSet &dataSet) const
{
    // QHash::value gives nullptr for a dataset that has no entry.
    return m_entryOf.value(&dataSet);
}

TCatalogueDataSet &TDataModule_PLD::entryOf(const TDataSet &dataSet) const
{
    TCatalogueDataSet *entry = m_entryOf.value(&dataSet);
    if (!entry)
        throw EPelidor(dataSet.Name() + QStringLiteral(" is not a dataset of the data module's catalogue."));
    return *entry;
}

TDataSet *TDataModule_PLD::FindDataSet(const QString &name) const
{
    // Null when no direct child has that name, or when the child of that name is not a TDataSet.
    return findChild<TDataSet *>(name, Qt::FindDirectChildrenOnly);
}

TTableRules &TDataModule_PLD::Rules(const TDataSet &dataSet)
{
    return entryOf(dataSet).rules;
}

void TDataModule_PLD::SetScreenControls(
    const TDataSet &dataSet, INavigator *navigator, IStatusCaption *status, IGridFocus *grid)
{
    // Throws through entryOf for a dataset outside the catalogue, whereas ScreenControls returns
    // an empty set for one.
    entryOf(dataSet).controls = TScreenControls {navigator, status, grid};
}

void TDataModule_PLD::ClearScreenControls(const TDataSet &dataSet)
{
    entryOf(dataSet).controls = {};
}

TScreenControls TDataModule_PLD::ScreenControls(const TDataSet &dataSet) const
{
    const TCatalogueDataSet *entry = CatalogueEntry(dataSet);
    return entry ? entry->controls : TScreenControls {};
}

// ---- the dataset events --------------------------------------------------------------

// Each chain is traced under the handler's name, "TDataModule_PLD.wwQuery_CUSTOMERAfterPost";
// events without a common step only when the table has a handler for them.
void TDataModule_PLD::wireEvents(TCatalogueDataSet &entry)
{
    TDataSetEvents &events = entry.dataSet->m_events;
    entry.dataSet->m_eventsOwnedByModule = true;
    const auto traceName = [&entry](const char *event) {
        return QStringLiteral("TDataModule_PLD.") + entry.dataSet->Name() + QLatin1String(event);
    };
    // Makes the closure for one TTableRules member, passed as a pointer to member. When the
    // dataset has no handler it returns untraced. Otherwise it traces, for example BeforePost of
    // wwQuery_CUSTOMER as "TDataModule_PLD.wwQuery_CUSTOMERBeforePost", and then calls the
    // handler.
    const auto forward = [&entry, traceName](TDataSetNotifyEvent TTableRules::*slot, const char *event) {
        // The trace name is built once here. Capturing the entry by reference holds because
        // m_catalogue keeps each entry in its own unique_ptr, so entries do not move.
        return [&entry, slot, name = traceName(event)](TDataSet &target) {
            if (!(entry.rules.*slot))
                return;
            const TraceScope trace(name);
            (entry.rules.*slot)(target);
        };
    };
    events.BeforeClose = forward(&TTableRules::BeforeClose, "BeforeClose");
    events.AfterClose = forward(&TTableRules::AfterClose, "AfterClose");
    events.BeforeInsert = forward(&TTableRules::BeforeInsert, "BeforeInsert");
    events.AfterInsert = forward(&TTableRules::AfterInsert, "AfterInsert");
    events.BeforeEdit = forward(&TTableRules::BeforeEdit, "BeforeEdit");
    events.AfterEdit = forward(&TTableRules::AfterEdit, "AfterEdit");
    events.BeforePost = forward(&TTableRules::BeforePost, "BeforePost");
    events.BeforeCancel = forward(&TTableRules::BeforeCancel, "BeforeCancel");
    events.AfterCancel = forward(&TTableRules::AfterCancel, "AfterCancel");
    events.BeforeDelete = forward(&TTableRules::BeforeDelete, "BeforeDelete");
    events.AfterScroll = forward(&TTableRules::AfterScroll, "AfterScroll");
    events.OnCalcFields = forward(&TTableRules::OnCalcFields, "CalcFields");
    events.OnNewRecord = forward(&TTableRules::OnNewRecord, "NewRecord");
    // The details trace their own writing.
    events.OnWriteDetails = [&entry](TDataSet &target) { run(entry.rules.OnWriteDetails, target); };
    events.OnDeleteDetails = [&entry](TDataSet &target) { run(entry.rules.OnDeleteDetails, target); };

    // BeforeOpen, AfterOpen, AfterPost and AfterDelete are traced even without a table handler,
    // because their common step always runs.
    events.BeforeOpen = [this, &entry, name = traceName("BeforeOpen")](TDataSet &target) {
        const TraceScope trace(name);
        commonBeforeOpen(entry);
        run(entry.rules.BeforeOpen, target);
    };
    events.AfterOpen = [this, &entry, name = traceName("AfterOpen")](TDataSet &target) {
        const TraceScope trace(name);
        commonAfterOpen(entry);
        run(entry.rules.AfterOpen, target);
    };
    events.AfterPost = [this, &entry, name = traceName("AfterPost")](TDataSet &target) {
        const TraceScope trace(name);
        // Runs before commonAfterWrite because CommonCursorPlacement re-reads the dataset, after
        // which the posted row is no longer current.
        run(entry.rules.AfterPostBeforeReread, target);
        commonAfterWrite(entry);
        run(entry.rules.AfterPost, target);
    };
    events.AfterDelete = [this, &entry, name = traceName("AfterDelete")](TDataSet &target) {
        const TraceScope trace(name);
        run(entry.rules.AfterDeleteBeforeReread, target);
        commonAfterWrite(entry);
        run(entry.rules.AfterDelete, target);
    };

    TDataSource &source = *entry.dataSource;
    source.m_eventsOwnedByModule = true;
    source.m_events.OnStateChange = [this, &entry,
                                        name = QStringLiteral("TDataModule_PLD.") + source.objectName()
                                            + QStringLiteral("StateChange")](TDataSource &target) {
        const TraceScope trace(name);
        commonStateChange(entry);
        if (entry.rules.OnStateChange)
            entry.rules.OnStateChange(target);
    };
    source.m_events.OnDataChange = [&entry](TDataSource &target, TField *field) {
        if (entry.rules.OnDataChange)
            entry.rules.OnDataChange(target, field);
    };
}

// Text tables live in the data folder of the moment (a restore may have moved it).
void TDataModule_PLD::commonBeforeOpen(TCatalogueDataSet &entry)
{
    // Text tables are always editable, so after the folder is refreshed the live setting below is
    // skipped.
    if (auto *table = qobject_cast<TTextTableDataSet *>(entry.dataSet)) {
        if (table->Folder() != DataFolder())
            table->SetFolder(DataFolder());
        return;
    }
    // The RequestLive its user set is kept.
    if (entry.liveSetByUser)
        return;
    if (auto *query = qobject_cast<TSqlDataSet *>(entry.dataSet))
        query->SetRequestLive(entry.isLiveOn(CurrentScreenCode));
}

// The presentation table knows each dataset's own screen and the few other screens that
// show it; anywhere else the dataset keeps its plain fields.
void TDataModule_PLD::commonAfterOpen(TCatalogueDataSet &entry)
{
    ApplyScreenPresentation(*entry.dataSet, CurrentScreenCode);
}

void TDataModule_PLD::commonAfterWrite(TCatalogueDataSet &entry)
{
    // An empty refoundBy leaves finding the row again to the table's own rules.
    if (!entry.refoundBy.isEmpty())
        CommonCursorPlacement(*entry.dataSet, entry.refoundBy);
    if (entry.controls.navigator)
        CommonSetNavigatorButtons(entry.controls.navigator, entry.dataSet->State());
}

void TDataModule_PLD::commonStateChange(TCatalogueDataSet &entry)
{
    const TScreenControls controls = entry.controls;
    // Nothing is shown while the screen has registered no control, for example after
    // ClearScreenControls.
    if (!controls.registered())
        return;
    const TDataSetState state = entry.dataSet->State();
    CommonSetStatusMessage(controls.status, state);
    CommonSetNavigatorButtons(controls.navigator, state);
    // The grid focus changes only when an insert starts.
    if (state == dsInsert)
        CommonGridFocusSet(controls.grid, state);
}

// ---- temporary queries ---------------------------------------------------------------

TDynamicQuery::TDynamicQuery(TDataModule_PLD &module)
    : m_query(module.newSqlDataSet(QStringLiteral("wwQuery_CreatedDynamic")))
{ }

TDynamicQuery::~TDynamicQuery()
{
    // If the module has already deleted the query as its child, the QPointer is null and this
    // delete does nothing.
    delete m_query.data();
}
