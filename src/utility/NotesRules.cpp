// The table's own rules of the application notes. Editability by screen code, the
// presentation, the re-read after a post or delete and the status line are the data
// module's common steps; what is left is the title check.
#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "screens/RequireText.h"
#include "utility/ApplicationNotes.h"

namespace {

void NotesBeforePost(TDataSet &notes)
{
    TField &key = notes.FieldByName(QStringLiteral("NOTE_KEY"));
    RequireText(key, key.DisplayLabel(), [] {
        if (Form_ApplicationNotes && !Form_ApplicationNotes->wwDBGrid1()->hasFocus())
            Form_ApplicationNotes->wwDBGrid1()->setFocus();
    });
}

} // namespace

void AttachApplicationNotesRules(TDataModule_PLD &module)
{
    module.Rules(*module.wwQuery_APPLICATION_NOTES).BeforePost = NotesBeforePost;
}
