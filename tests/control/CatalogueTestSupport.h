#pragma once

// Rows of the price catalogue seeded behind the program's back, and the catalogue screens
// opened as the main window opens them.

#include "ShopFixture.h"
#include "TestSql.h"

#include "control/ControlMaterialMeasure.h"
#include "control/ControlPoseAction.h"
#include "control/ControlSpecies.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace catalogue_test {

// A failed insert fails the test.
using test_sql::InsertRow;

// A species with one pose, in the plain tables or (suffix "_TEMPLATE") the template ones.
inline void SeedSpeciesAndPose(const QString &species, const QString &pose, const QString &suffix = {})
{
    InsertRow(QStringLiteral("CONTROL_SPECIES") + suffix, {species, 0});
    InsertRow(QStringLiteral("CONTROL_POSE") + suffix, {species, pose, 100.0, 0});
}

inline int RowsIn(const QString &table)
{
    return test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
}

// The template flag of a screen's own kind.
template <class Screen> constexpr TTemplateScreen TemplateScreenOf()
{
    if constexpr (std::is_same_v<Screen, TForm_ControlSpecies>)
        return TTemplateScreen::Species;
    else if constexpr (std::is_same_v<Screen, TForm_ControlPose>)
        return TTemplateScreen::Pose;
    else if constexpr (std::is_same_v<Screen, TForm_ControlAction>)
        return TTemplateScreen::Action;
    else if constexpr (std::is_same_v<Screen, TForm_ControlMaterial>)
        return TTemplateScreen::Material;
    else
        return TTemplateScreen::Measure;
}

// Opens a screen in a mode as the main window does: the screen's flag first, then the
// screen.
template <class Screen> std::unique_ptr<Screen> OpenScreen(int mode = 0)
{
    TemplateMode(TemplateScreenOf<Screen>()) = mode;
    auto screen = std::make_unique<Screen>();
    screen->show();
    return screen;
}

// The message a refused operation gives; empty when it was not refused.
inline QString Refusal(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const std::exception &e) {
        return exceptionMessage(e);
    }
    return {};
}

inline TDataSet &DataSet(TCatalogueLevel level)
{
    TDataModule_PLD &m = *DataModule_PLD;
    switch (level) {
    case TCatalogueLevel::Species:
        return *m.wwQuery_CONTROL_SPECIES;
    case TCatalogueLevel::Pose:
        return *m.wwQuery_CONTROL_POSE;
    case TCatalogueLevel::Action:
        return *m.wwQuery_CONTROL_ACTION;
    case TCatalogueLevel::Material:
        return *m.wwQuery_CONTROL_MATERIAL;
    case TCatalogueLevel::Measure:
        return *m.wwQuery_CONTROL_MEASURE;
    }
    return *m.wwQuery_CONTROL_SPECIES;
}

inline std::unique_ptr<TCatalogueScreen> OpenLevel(TCatalogueLevel level, int mode = 0)
{
    switch (level) {
    case TCatalogueLevel::Species:
        return OpenScreen<TForm_ControlSpecies>(mode);
    case TCatalogueLevel::Pose:
        return OpenScreen<TForm_ControlPose>(mode);
    case TCatalogueLevel::Action:
        return OpenScreen<TForm_ControlAction>(mode);
    case TCatalogueLevel::Material:
        return OpenScreen<TForm_ControlMaterial>(mode);
    case TCatalogueLevel::Measure:
        return OpenScreen<TForm_ControlMeasure>(mode);
    }
    return {};
}

} // namespace catalogue_test

Q_DECLARE_METATYPE(TCatalogueLevel)
