#pragma once

#include "control/CatalogueScreen.h"

class DBLookupCombo;
class QCheckBox;

// The species of the price catalogue. In plain mode a new species can take the poses,
// actions, materials and measures of a template species ("Use Template").
class TForm_ControlSpecies : public TCatalogueScreen
{
    Q_OBJECT
public:
    explicit TForm_ControlSpecies(QWidget *parent = nullptr);

    bool UseTemplateChecked() const;
    // The chosen template species, trimmed; empty when none.
    QString ChosenTemplate() const;
    // Inserting: "Use Template" enabled and the list in its normal colour, usable once
    // the box is checked. Otherwise both disabled, the list greyed and emptied, the box
    // unchecked.
    void SetTemplateControls(bool inserting);
    void ClearSpeciesSearchUnlessFocused();

    QCheckBox *CheckBox_UseTemplate = nullptr;
    DBLookupCombo *wwDBLookupCombo_Template = nullptr;

private:
    TScreenPointer<TForm_ControlSpecies> m_pointer;

    void FormActivate() override;
    void addTemplateControls();
    void CheckBox_UseTemplateClick();
    void wwDBLookupCombo_TemplateCloseUp();
};

inline TForm_ControlSpecies *Form_ControlSpecies = nullptr;
