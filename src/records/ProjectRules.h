#pragma once

class TDataModule_PLD;

// The rules of the project dataset while the Project screen is open: defaults of a new
// project, the checks and balance of every post, the user fields written with the row,
// the confirmation of a delete and the screen's refresh when the current project changes.
void AttachProjectRules(TDataModule_PLD &module);

// Messages of the checks before a post.
namespace ProjectMessages {
inline constexpr const char *NoCustomer = "Add entries to the Customer screen before attempting to insert a Project.";
inline constexpr const char *DeleteWarning = "Delete will remove all Material, Measure, Line Item, Payment, Retained, "
                                             "and Commission records for this Project!";
} // namespace ProjectMessages
