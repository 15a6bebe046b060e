/*
 * Checks that a text field holds a value, after first trimming the value and cutting it to the
 * column width.
 */
#include "screens/RequireText.h"

#include "data/Field.h"
#include "data/ValueRoutines.h"
#include "trace/Exceptions.h"

void RequireText(TField &field, const QString &label, const std::function<void()> &focus)
{
    const QString trimmed = TrimToWidth(field.AsString(), field.Size());
    // The value is written back only when trimming changed it, so an unchanged field is left
    // untouched.
    if (trimmed != field.AsString())
        field.SetAsString(trimmed);
    if (!trimmed.isEmpty())
        return;
    if (focus)
        focus();
    throw EPelidor(QStringLiteral("%1 cannot be blank").arg(label));
}
