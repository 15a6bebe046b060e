#include "records/ProjectDetailRules.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/ProjectPricing.h"
#include "data/ValueRoutines.h"
#include "platform/DataGrid.h"
#include "records/ProjectDetailLists.h"
#include "records/ProjectListPage.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QSqlDatabase>

#include <utility>

namespace {

// One stored format: the unit stands between the quotation marks.
const QString RateMeasureUnitFormat
    = QStringLiteral("Unit must be \"%1\" as defined in the CONTROL|MEASURE screen since this measurement is used to "
                     "determine the base rate for this project.");

const QString BlankKeyFormat = QStringLiteral("%1 cannot be blank.");

void FocusColumn(const TDataSet &list, int column)
{
    if (TProjectListPage *page = ProjectListPageOf(list))
        page->Grid()->AlterGridFocus(column);
}

// The row key trimmed to its width (written back unless the list checks a copy); a blank
// one is refused with the list's name word.
void RequireRowKey(TDataSet &rows, const TProjectList &list)
{
    TField &key = rows.FieldByName(list.keyColumn);
    const int width = list.keyCheckWidth > 0 ? list.keyCheckWidth : key.Size();
    const QString trimmed = TrimToWidth(key.AsString(), width);
    if (list.keyCheckWidth == 0 && trimmed != key.AsString())
        key.SetAsString(trimmed);
    if (!trimmed.isEmpty())
        return;
    FocusColumn(rows, 0);
    throw EPelidor(BlankKeyFormat.arg(list.nameWord));
}

// The measure the pose is priced by keeps the unit the catalogue defines for it.
void RequireRateMeasureUnit(TDataSet &measures)
{
    const TRateMeasure &rate = ProjectRateMeasure();
    if (rate.RateMeasureKey.isEmpty()
        || measures.FieldByName(QStringLiteral("MEASURE_KEY")).AsString() != rate.RateMeasureKey
        || measures.FieldByName(QStringLiteral("PROJECT_MEASURE_UNIT")).AsString() == rate.RateMeasureUnit)
        return;
    FocusColumn(measures, 2);
    throw EPelidor(RateMeasureUnitMessage(rate.RateMeasureUnit));
}

void TakeProjectKeys(TDataSet &rows)
{
    const TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    for (const char *name : {"CUSTOMER_KEY", "PROJECT_KEY"}) {
        const QString column = QString::fromLatin1(name);
        rows.FieldByName(column).SetValue(project.FieldByName(column).Value());
    }
}

// The totals stored by the last write of a list, shown once it is committed.
bool projectRowWritten = false;

void ListBeforeWrite(TDataSet &)
{
    projectRowWritten = false;
}

void ListBeforePost(TDataSet &rows)
{
    ListBeforeWrite(rows);
    const TProjectList &list = *ProjectListOf(rows);
    if (ProjectListPageOf(rows)) {
        RequireRowKey(rows, list);
        if (list.totals == TProjectTotals::Measure)
            RequireRateMeasureUnit(rows);
    }
    if (rows.State() == dsInsert)
        TakeProjectKeys(rows);
}

// The project row as the totals rule stored it, with the list back on its row (the
// project's re-read reads its lists again).
void ShowStoredProject(TDataSet &rows, const TProjectList &list)
{
    TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    if (project.State() != dsBrowse)
        return;
    const bool onRow = rows.Active() && !rows.IsEmpty();
    const QVariant key = onRow ? rows.FieldByName(list.keyColumn).Value() : QVariant();
    DataModule_PLD->CommonCursorPlacement(project, QStringLiteral("CUSTOMER_KEY;PROJECT_KEY"));
    if (onRow && rows.Active())
        rows.Locate(list.keyColumn, key);
}

// The project's totals from this list's rows, written with the row in its unit of work:
// when they cannot be written, neither is the row.
void WriteProjectTotals(TDataSet &rows)
{
    const TProjectList &list = *ProjectListOf(rows);
    if (list.totals == TProjectTotals::None)
        return;
    const QSqlDatabase db = PldDatabase();
    const int projectKey = int(rows.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger());
    const ProjectTotalsPost post = list.totals == TProjectTotals::Measure
        ? UpdateProjectMeasureAccumulationAmounts(db, projectKey)
        : UpdateProjectLineItemAccumulationAmounts(db, projectKey);
    projectRowWritten = projectRowWritten || post.posted;
}

void ListAfterWrite(TDataSet &rows)
{
    if (std::exchange(projectRowWritten, false) && ProjectListPageOf(rows))
        ShowStoredProject(rows, *ProjectListOf(rows));
}

void ListStateChange(TDataSource &source)
{
    TDataSet *rows = source.DataSet();
    if (!rows || !rows->Active())
        return;
    const TProjectList *list = ProjectListOf(*rows);
    TProjectListPage *page = ProjectListPageOf(*rows);
    if (list && list->focusByMode && page)
        DataModule_PLD->CommonGridFocusSet(page->Grid(), rows->State());
}

// COMMISSION_NAME: the agent's name for the row's agent number.
void AddAgentName(TDataModule_PLD &module)
{
    TSqlDataSet &commissions = *module.wwQuery_PROJECT_COMMISSION;
    if (commissions.FindField(QStringLiteral("COMMISSION_NAME")))
        return;
    commissions.AddLookupField(QStringLiteral("COMMISSION_NAME"), TFieldKind::Text, QStringLiteral("COMMISSION_KEY"),
        module.wwQuery_COMMISSION, QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
}

} // namespace

TRateMeasure &ProjectRateMeasure()
{
    static TRateMeasure remembered;
    return remembered;
}

QString RateMeasureUnitMessage(const QString &unit)
{
    return RateMeasureUnitFormat.arg(unit);
}

void AttachProjectDetailRules(TDataModule_PLD &module)
{
    for (const TProjectList &list : ProjectLists()) {
        TTableRules &rules = module.Rules(*(module.*list.dataSet));
        rules.BeforePost = ListBeforePost;
        rules.BeforeDelete = ListBeforeWrite;
        rules.OnWriteDetails = WriteProjectTotals;
        rules.OnDeleteDetails = WriteProjectTotals;
        rules.AfterPost = ListAfterWrite;
        rules.AfterDelete = ListAfterWrite;
        rules.OnStateChange = ListStateChange;
    }
    AddAgentName(module);
}
