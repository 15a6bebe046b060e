#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The trace window's state: its lines (kept only while shown) and its placement
// properties. The window itself lives in trace/widgets and follows these signals, so
// code below the widget layer can trace without linking any widgets.
class TqivDebugBox : public QObject
{
    Q_OBJECT
public:
    enum TPositions { poTopLeft, poBottomLeft, poTopRight, poBottomRight };

    explicit TqivDebugBox(QObject *parent = nullptr);

    void AddLine(const QString &text);
    void ClearLines();
    void SaveLines(const QString &fileName) const;
    const QStringList &Lines() const { return m_lines; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TPositions Position() const { return m_position; }
    void SetPosition(TPositions position);
    int Width() const { return m_width; }
    void SetWidth(int width);
    int Height() const { return m_height; }
    void SetHeight(int height);
    bool TimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(bool on) { m_timeStamp = on; }

    // Top-left corner of a window of this size in the chosen corner of a screen.
    static QPoint CornerOrigin(TPositions position, int screenWidth, int screenHeight,
                               int windowWidth, int windowHeight);

Q_SIGNALS:
    void lineAdded(const QString &line);
    void linesCleared();
    void visibilityChanged(bool visible);
    void geometryChanged();
    void captionChanged(const QString &caption);

private:
    QStringList m_lines;
    QString m_caption = QStringLiteral("Debug Box");
    TPositions m_position = poTopRight;
    int m_width = 500;
    int m_height = 1000;
    bool m_visible = false;
    bool m_timeStamp = false;
};
