/*
 * Builds the material and measure catalogue screens on the shared catalogue base; the measure
 * screen also gives its grid a pick list of units.
 */
#include "control/ControlMaterialMeasure.h"

#include "data/DataModule.h"
#include "data/DataSource.h"
#include "data/MeasureUnits.h"
#include "platform/DBComboBox.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"

// Clears the items first, so a second call does not double them; leaving the list unsorted keeps
// the MeasureUnits order, and setting the visible count to the number of units lets the whole list
// drop down without scrolling.
void PopulateComboBox(DBComboBox *list)
{
    list->ClearItems();
    list->SetStyle(DBComboBox::ListStyle::PickOnly);
    list->SetSorted(false);
    list->SetItems(MeasureUnits());
    list->setMaxVisibleItems(MeasureUnits().size());
}

TForm_ControlMaterial::TForm_ControlMaterial(QWidget *parent)
    : TCatalogueScreen(TCatalogueLevel::Material, parent), m_pointer(Form_ControlMaterial, this)
{
    wwDBGrid_Material = EditGrid();
    OpenDataSets();
}

TForm_ControlMeasure::TForm_ControlMeasure(QWidget *parent)
    : TCatalogueScreen(TCatalogueLevel::Measure, parent), m_pointer(Form_ControlMeasure, this)
{
    wwDBGrid_Measure = EditGrid();
    // The unit column edits through this list: its items, nothing typed.
    wwDBComboBox1 = new DBComboBox(DataModule_PLD->wwDataSource_CONTROL_MEASURE, QStringLiteral("MEASURE_UNIT"), this);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    // Stays hidden: it only holds the unit items, which are copied into the grid's pick list for
    // the MEASURE_UNIT column.
    wwDBComboBox1->hide();
    PopulateComboBox(wwDBComboBox1);
    QStringList units;
    for (int i = 0; i < wwDBComboBox1->count(); ++i)
        units << wwDBComboBox1->itemText(i);
    wwDBGrid_Measure->SetPickListColumn(QStringLiteral("MEASURE_UNIT"), units, true, false);
    connect(DBNavigator1, &DBNavigator::Click, this, [this](int button) { DBNavigator1Click(button); });
    // Comes last, after the pick list and the navigator hook, as the base requires.
    OpenDataSets();
}
