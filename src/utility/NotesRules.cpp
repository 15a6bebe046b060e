// The table's own rules of the application notes. Editability by screen code, the
// presentation, the re-read after a post or delete and the status line are the data
// module's common steps; what is left is the title check.
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/ValueRoutines.h"
#include "platform/DataGrid.h"
#include "trace/Exceptions.h"
#include "utility/ApplicationNotes.h"

namespace {

void NotesBeforePost(TDataSet &notes)
{
    TField &key = notes.FieldByName(QStringLiteral("NOTE_KEY"));
    const QString trimmed = TrimToWidth(key.AsString(), ColumnWidth(QStringLiteral("APPLICATION_NOTES"), QStringLiteral("NOTE_KEY")));
    key.SetAsString(trimmed);
    if (!trimmed.isEmpty())
        return;
    if (Form_ApplicationNotes && !Form_ApplicationNotes->wwDBGrid1()->hasFocus())
        Form_ApplicationNotes->wwDBGrid1()->setFocus();
    throw EPelidor(QStringLiteral("%1 cannot be blank").arg(key.DisplayLabel()));
}

}

void AttachApplicationNotesRules()
{
    TTableRules &rules = DataModule_PLD->Rules(*DataModule_PLD->wwQuery_APPLICATION_NOTES);
    rules.BeforePost = NotesBeforePost;
}
