#pragma once

#include "control/CatalogueScreen.h"

class DBComboBox;

// Fills a drop-down list with the units of measure, in their order, pick-only.
void PopulateComboBox(DBComboBox *list);

// The standard materials of a species and pose.
class TForm_ControlMaterial : public TCatalogueScreen
{
    Q_OBJECT
public:
    explicit TForm_ControlMaterial(QWidget *parent = nullptr);

    TDataGrid *wwDBGrid_Material = nullptr;

private:
    TScreenPointer<TForm_ControlMaterial> m_pointer;
};

// What is measured on a species and pose, in which unit, and which measure the pose's
// rate is charged by.
class TForm_ControlMeasure : public TCatalogueScreen
{
    Q_OBJECT
public:
    explicit TForm_ControlMeasure(QWidget *parent = nullptr);

    TDataGrid *wwDBGrid_Measure = nullptr;
    DBComboBox *wwDBComboBox1 = nullptr;

private:
    TScreenPointer<TForm_ControlMeasure> m_pointer;
};

inline TForm_ControlMaterial *Form_ControlMaterial = nullptr;
inline TForm_ControlMeasure *Form_ControlMeasure = nullptr;
