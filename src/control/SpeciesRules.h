#pragma once

class TDataModule_PLD;

// The handlers of the species, pose and action datasets, attached when their screens open
// (each screen attaches all three: the pose and action screens scroll the species rows).
void AttachSpeciesRules(TDataModule_PLD &module);

// Sets the species screen's template controls from the species dataset's state: the list
// usable and "Use Template" enabled only while inserting; otherwise the list is greyed
// and emptied and the box unchecked. Only while the plain species screen is open.
void dmControlSpeciesTemplateEvalute();
