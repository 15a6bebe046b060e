#pragma once

#include "control/CatalogueScreen.h"

// The poses of a species, with their rates.
class TForm_ControlPose : public TCatalogueScreen
{
    Q_OBJECT
public:
    explicit TForm_ControlPose(QWidget *parent = nullptr);

private:
    TScreenPointer<TForm_ControlPose> m_pointer;
};

// The actions of a species and pose.
class TForm_ControlAction : public TCatalogueScreen
{
    Q_OBJECT
public:
    explicit TForm_ControlAction(QWidget *parent = nullptr);

    TDataGrid *wwDBGrid_Action = nullptr;

private:
    TScreenPointer<TForm_ControlAction> m_pointer;
};

inline TForm_ControlPose *Form_ControlPose = nullptr;
inline TForm_ControlAction *Form_ControlAction = nullptr;
