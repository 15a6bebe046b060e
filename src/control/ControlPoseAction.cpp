/*
 * Pose and action catalogue screens on the shared base; each constructor finishes by opening its
 * datasets.
 */
#include "control/ControlPoseAction.h"

#include "data/DataSource.h"
#include "platform/DBNavigator.h"

TForm_ControlPose::TForm_ControlPose(QWidget *parent)
    : TCatalogueScreen(TCatalogueLevel::Pose, parent), m_pointer(Form_ControlPose, this)
{
    // Routes the pose screen's navigator clicks to DBNavigator1Click for its focus handling.
    connect(DBNavigator1, &DBNavigator::Click, this, [this](int button) { DBNavigator1Click(button); });
    OpenDataSets();
}

TForm_ControlAction::TForm_ControlAction(QWidget *parent)
    : TCatalogueScreen(TCatalogueLevel::Action, parent), m_pointer(Form_ControlAction, this)
{
    wwDBGrid_Action = EditGrid();
    OpenDataSets();
}
