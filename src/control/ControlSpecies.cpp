/*
 * Builds the species catalogue screen. On the plain screen (mode 0) it adds a Use Template box and
 * a list of species templates to the right of the editable grid; the template screen has neither,
 * so those pointers stay null and the helpers test them. The template list comes from
 * CONTROL_SPECIES_TEMPLATE through the shared utility query. Choosing a template while a new
 * species is being inserted copies the template's migratory-bird flag into the new row.
 */
#include "control/ControlSpecies.h"

#include "control/SpeciesRules.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/ValueRoutines.h"
#include "platform/DBLookupCombo.h"
#include "platform/IncrementalSearchBox.h"
#include "trace/DebugModule.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString TemplateListSql = QStringLiteral("SELECT SPECIES_KEY, MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES_TEMPLATE ")
    + ListOrderBy(QStringLiteral("CONTROL_SPECIES_TEMPLATE"));
// Same columns as the list, for one key, read when a template is picked.
const QString TemplateRowSql = QStringLiteral(
    "SELECT SPECIES_KEY, MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES_TEMPLATE WHERE SPECIES_KEY = :SPECIES_KEY");
// Width passed to TrimToWidth with the combo's text before that text is used as a key.
const int TemplateKeyWidth = 128;

} // namespace

TForm_ControlSpecies::TForm_ControlSpecies(QWidget *parent)
    : TCatalogueScreen(TCatalogueLevel::Species, parent), m_pointer(Form_ControlSpecies, this)
{
    // The controls are added before OpenDataSets, and the list query is opened after it, on the
    // utility query that the lookup combo reads.
    if (Mode() == 0)
        addTemplateControls();
    OpenDataSets();
    if (Mode() == 0)
        OpenQuery(*DataModule_PLD->wwQuery_Utility, TemplateListSql);
}

// Centred in the room right of the grid, the box left-aligned with the list.
void TForm_ControlSpecies::addTemplateControls()
{
    auto *panel = new QVBoxLayout;
    panel->addStretch(1);
    CheckBox_UseTemplate = new QCheckBox(QStringLiteral("Use Template"), this);
    CheckBox_UseTemplate->setObjectName(QStringLiteral("CheckBox_UseTemplate"));
    wwDBLookupCombo_Template = new DBLookupCombo(this);
    wwDBLookupCombo_Template->setObjectName(QStringLiteral("wwDBLookupCombo_Template"));
    wwDBLookupCombo_Template->SetLookup(
        DataModule_PLD->wwQuery_Utility, QStringLiteral("SPECIES_KEY"), QStringLiteral("SPECIES_KEY"));
    wwDBLookupCombo_Template->setMinimumWidth(180);
    // Stays disabled until the box is ticked during an insert.
    wwDBLookupCombo_Template->setEnabled(false);
    panel->addWidget(CheckBox_UseTemplate);
    panel->addWidget(wwDBLookupCombo_Template);
    panel->addStretch(1);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(panel);
    centred->addStretch(1);
    EditRow()->addLayout(centred, 1);
    connect(CheckBox_UseTemplate, &QCheckBox::clicked, this, &TForm_ControlSpecies::CheckBox_UseTemplateClick);
    connect(
        wwDBLookupCombo_Template, &DBComboBox::changed, this, &TForm_ControlSpecies::wwDBLookupCombo_TemplateCloseUp);
}

void TForm_ControlSpecies::FormActivate()
{
    TCatalogueScreen::FormActivate();
    // Runs the base activation first, then dmControlSpeciesTemplateEvalute.
    dmControlSpeciesTemplateEvalute();
}

bool TForm_ControlSpecies::UseTemplateChecked() const
{
    return CheckBox_UseTemplate && CheckBox_UseTemplate->isChecked();
}

QString TForm_ControlSpecies::ChosenTemplate() const
{
    return wwDBLookupCombo_Template ? TrimToWidth(wwDBLookupCombo_Template->currentText(), TemplateKeyWidth)
                                    : QString();
}

void TForm_ControlSpecies::SetTemplateControls(bool inserting)
{
    // Does nothing on the template screen, which has no such controls.
    if (!CheckBox_UseTemplate)
        return;
    // Outside an insert the choice and the tick are dropped. Example: inserting true with the box
    // ticked enables both controls; inserting false clears and disables both.
    if (!inserting) {
        wwDBLookupCombo_Template->setCurrentIndex(-1);
        CheckBox_UseTemplate->setChecked(false);
    }
    CheckBox_UseTemplate->setEnabled(inserting);
    wwDBLookupCombo_Template->setEnabled(inserting && CheckBox_UseTemplate->isChecked());
}

void TForm_ControlSpecies::ClearSpeciesSearchUnlessFocused()
{
    // Leaves the search box alone while the user is typing in it.
    if (wwIncrementalSearch_Species && !wwIncrementalSearch_Species->hasFocus())
        wwIncrementalSearch_Species->ClearSearch();
}

void TForm_ControlSpecies::CheckBox_UseTemplateClick()
{
    PLD_TRACE("TForm_ControlSpecies.CheckBox_UseTemplateClick");
    wwDBLookupCombo_Template->setEnabled(CheckBox_UseTemplate->isChecked());
}

// The new species takes the template's migratory-bird flag.
void TForm_ControlSpecies::wwDBLookupCombo_TemplateCloseUp()
{
    PLD_TRACE("TForm_ControlSpecies.wwDBLookupCombo_TemplateCloseUp");
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    const QString chosen = ChosenTemplate();
    // Does nothing unless the box is ticked, a template is named and the species dataset is
    // inserting.
    if (!UseTemplateChecked() || chosen.isEmpty() || species.State() != dsInsert)
        return;
    // The parameter is passed as name, tab, value. The row's second value is MIGRATORY_BIRD_FLAG
    // by the SELECT's column order, and a shorter row leaves the flag unchanged.
    const QVariantList row = DataModule_PLD->ReadFirstRow(TemplateRowSql, {QStringLiteral("SPECIES_KEY\t") + chosen});
    if (row.size() > 1)
        species.FieldByName(QStringLiteral("MIGRATORY_BIRD_FLAG")).SetValue(row.at(1));
}
