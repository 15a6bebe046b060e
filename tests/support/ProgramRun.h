#pragma once
// The real program run by a test with no display of any kind and no home from the
// environment, as a shop's scheduled job would run it. Only program tests (listed as such
// in tests/CMakeLists.txt) know PELIDOR_EXE.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct ProgramRun
{
    int exitCode = -1; // -1: it did not end in time, or it crashed
    QByteArray out;
    QByteArray err;
};

// `settings` are added to the cleaned environment (a locale, for example).
inline ProgramRun RunProgramHeadless(const QStringList &arguments, const QProcessEnvironment &settings = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PELIDOR_HOME"})
        env.remove(QString::fromLatin1(name));
    for (const QString &name : settings.keys())
        env.insert(name, settings.value(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PELIDOR_EXE), arguments);
    ProgramRun result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
