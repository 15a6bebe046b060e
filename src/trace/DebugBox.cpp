/*
 * Holds the debug window's lines and settings as plain state and reports every change through
 * signals for a view to follow. Lines are recorded and saved only while the box is visible. The
 * three geometry setters share one geometryChanged signal, and CornerOrigin computes where a
 * window of a given size sits for each corner of the screen.
 */
#include "trace/DebugBox.h"

#include "trace/Exceptions.h"

#include <QPoint>
#include <QSaveFile>
#include <QTime>

TqivDebugBox::TqivDebugBox(QObject *parent) : QObject(parent) {}

void TqivDebugBox::AddLine(const QString &text)
{
    if (!m_visible)
        return;
    // With timestamps on, text "Saved" added at 14:05:09 becomes "14:05:09 - Saved".
    const QString line = m_timeStamp ? QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") + text : text;
    m_lines.append(line);
    Q_EMIT lineAdded(line);
}

void TqivDebugBox::ClearLines()
{
    m_lines.clear();
    Q_EMIT linesCleared();
}

void TqivDebugBox::SaveLines(const QString &fileName) const
{
    if (!m_visible)
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw EPelidor(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    for (const QString &line : m_lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    if (!file.commit())
        throw EPelidor(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

void TqivDebugBox::SetVisible(bool visible)
{
    // Showing again re-applies the geometry even when already shown, so a window the
    // window system moved or hid comes back where the properties say.
    if (m_visible == visible && !visible)
        return;
    // Hiding when already hidden returns above; showing always stores the state and emits.
    m_visible = visible;
    Q_EMIT visibilityChanged(visible);
}

void TqivDebugBox::SetCaption(const QString &caption)
{
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

void TqivDebugBox::SetPosition(TPositions position)
{
    m_position = position;
    Q_EMIT geometryChanged();
}

void TqivDebugBox::SetWidth(int width)
{
    m_width = width;
    Q_EMIT geometryChanged();
}

void TqivDebugBox::SetHeight(int height)
{
    m_height = height;
    Q_EMIT geometryChanged();
}

QPoint TqivDebugBox::CornerOrigin(TPositions position, int screenWidth, int screenHeight,
                                  int windowWidth, int windowHeight)
{
    switch (position) {
    case poTopLeft: return {0, 0};
    // For a 1920 by 1080 screen and a 400 by 300 window, bottom right gives (1520, 780) and bottom
    // left gives (0, 780).
    case poBottomLeft: return {0, screenHeight - windowHeight};
    case poTopRight: return {screenWidth - windowWidth, 0};
    case poBottomRight: return {screenWidth - windowWidth, screenHeight - windowHeight};
    }
    // Reached only for a value outside the four corners.
    return {0, 0};
}
