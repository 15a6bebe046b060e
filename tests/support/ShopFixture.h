#pragma once

// The one fixture of a shop for a test: a fresh home, a laid-out database for the run's
// dialect, the trace and the data module, with the program-wide screen values reset.
// Tests of higher layers add their own modules on top of it.

#include "TestDatabase.h"

#include "data/DataModule.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <memory>

struct ShopFixture
{
    ShopFixture()
    {
        // A day far from midnight: a test comparing with today never sees the date move.
        SetProgramClock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        home = std::make_unique<TestHome>();
        db = std::make_unique<TestDatabase>(*home);
        debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
        DataModule_Debug = debug.get();
        CurrentScreenCode = 0;
        TemplateModes.fill(0);
        module = std::make_unique<TDataModule_PLD>();
    }
    ~ShopFixture()
    {
        module.reset();
        DataModule_Debug = nullptr;
        CurrentScreenCode = 0;
        TemplateModes.fill(0);
        SetProgramClock({});
    }
    ShopFixture(const ShopFixture &) = delete;
    ShopFixture &operator=(const ShopFixture &) = delete;

    QStringList traceLines() const { return debug->qivDebugBox1()->Lines(); }
    void clearTrace() { debug->qivDebugBox1()->ClearLines(); }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDataModule_Debug> debug;
    std::unique_ptr<TDataModule_PLD> module;
};
