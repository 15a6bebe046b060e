/*
 * Appends to the current project's material or measure list each standard row for its species and
 * pose whose key the project does not yet hold, copying the mapped columns into the new row.
 * StandardRowsOf picks the statement, trace name and column pairs from the list's pre-fill kind.
 * PreFillDataset binds species and pose from wwQuery_PROJECT, opens a dynamic query, and for each
 * row calls AddWhenMissing and, for measures only, RememberRateMeasure. The walk runs inside
 * WithControlsHeld and ends by closing the query and moving the list to its first row.
 */
#include "records/ProjectPreFill.h"

#include "data/DataModule.h"
#include "records/ProjectDetailLists.h"
#include "records/ProjectDetailRules.h"
#include "trace/DebugModule.h"

namespace {

// The standard rows and what a project row takes from each: control column, list column.
struct TStandardRows
{
    QString traceName;
    QString sql;
    // Each pair is read as (column of the standard row, column of the new project row); columns
    // not named here keep whatever Append gives them.
    QList<std::pair<QString, QString>> copied;
};

// The species and pose are bound, never pasted into the statement.
const TStandardRows &StandardRowsOf(TPreFill kind)
{
    static const TStandardRows materials {QStringLiteral("TForm_Project.PreFillDataset (Material)"),
        QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, MATERIAL_KEY, MATERIAL_QUANTITY, MATERIAL_PART FROM "
                       "CONTROL_MATERIAL WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY ORDER BY "
                       "SPECIES_KEY, POSE_KEY"),
        {{QStringLiteral("MATERIAL_KEY"), QStringLiteral("MATERIAL_KEY")},
            {QStringLiteral("MATERIAL_QUANTITY"), QStringLiteral("PROJECT_MATERIAL_QUANTITY")},
            {QStringLiteral("MATERIAL_PART"), QStringLiteral("PROJECT_MATERIAL_PART")}}};
    static const TStandardRows measures {QStringLiteral("TForm_Project.PreFillDataset (Measure)"),
        QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, MEASURE_KEY, MEASURE_PER_RATE_FLAG, MEASURE_UNIT FROM "
                       "CONTROL_MEASURE WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY ORDER BY "
                       "SPECIES_KEY, POSE_KEY"),
        {{QStringLiteral("MEASURE_KEY"), QStringLiteral("MEASURE_KEY")},
            {QStringLiteral("MEASURE_UNIT"), QStringLiteral("PROJECT_MEASURE_UNIT")}}};
    // Any kind other than Material gets the measure rows.
    return kind == TPreFill::Material ? materials : measures;
}

// Only a row flagged 1 touches the shared rate measure; when several rows are flagged, each
// overwrites the last, so the final one walked is kept.
void RememberRateMeasure(const TSqlDataSet &standard)
{
    if (standard.FieldByName(QStringLiteral("MEASURE_PER_RATE_FLAG")).AsInteger() != 1)
        return;
    TRateMeasure &rate = ProjectRateMeasure();
    rate.RateMeasureKey = standard.FieldByName(QStringLiteral("MEASURE_KEY")).AsString();
    rate.RateMeasureUnit = standard.FieldByName(QStringLiteral("MEASURE_UNIT")).AsString();
}

void AddWhenMissing(TDataSet &rows, const TProjectList &list, const TSqlDataSet &standard, const TStandardRows &what)
{
    const TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    // The standard row's key is read from the list's own key column, so one routine serves both
    // lists.
    const QVariant key = standard.FieldByName(list.keyColumn).Value();
    const QVariantList keys {project.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value(),
        project.FieldByName(QStringLiteral("PROJECT_KEY")).Value(), key};
    // The lookup uses the list's RefoundBy columns with customer key, project key and standard key
    // in that order; a match leaves the existing row as it is, so a second run adds nothing.
    if (rows.Locate(list.RefoundBy(), keys))
        return;
    rows.Append();
    for (const auto &[from, to] : what.copied)
        rows.FieldByName(to).SetValue(standard.FieldByName(from).Value());
    // Each row is posted on its own, so a post that throws ends the walk with the earlier rows
    // already added.
    rows.Post();
}

} // namespace

void PreFillDataset(const TProjectList &list)
{
    const TStandardRows &what = StandardRowsOf(list.preFill);
    const TraceScope trace(what.traceName);
    TDataModule_PLD &module = *DataModule_PLD;
    TDataSet &project = *module.wwQuery_PROJECT;
    TDataSet &rows = list.DataSet();
    const auto standard = module.CreateDynamicQuery();
    // Species and pose come from the current project row as text; a project with blank ones finds
    // no standard rows unless the table holds blank keys.
    module.wwQueryOpen(**standard, what.sql,
        {{QStringLiteral("SPECIES_KEY"), project.FieldByName(QStringLiteral("SPECIES_KEY")).AsString()},
            {QStringLiteral("POSE_KEY"), project.FieldByName(QStringLiteral("POSE_KEY")).AsString()}});
    WithControlsHeld(rows, [&] {
        for (; !(*standard)->Eof(); (*standard)->Next()) {
            AddWhenMissing(rows, list, **standard, what);
            // Only the measure walk looks at the per-rate flag; the material statement does not
            // select it.
            if (list.preFill == TPreFill::Measure)
                RememberRateMeasure(**standard);
        }
        (*standard)->Close();
        // Leaves the list on its first row after the appends rather than on the last one added.
        rows.First();
        return true;
    });
}
