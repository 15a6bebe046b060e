#pragma once

#include <QPointer>
#include <QWidget>

class QListWidget;
class TqivDebugBox;

// The trace window: an always-on-top tool window holding one list. It has no state of
// its own; it mirrors a TqivDebugBox (lines, visibility, caption, size and corner).
class DebugBoxWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DebugBoxWindow(TqivDebugBox *box);

    QListWidget *List() const { return m_list; }
    // Where the box's corner puts a window of the box's size on the primary screen.
    QPoint CornerPosition() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyGeometry();
    void FollowVisibility(bool visible);
    void AppendLine(const QString &line);

    QPointer<TqivDebugBox> m_box;
    QListWidget *m_list;
};

// Gives the debug module's box its window; the window deletes itself with the box.
// Returns nullptr when the debug module does not exist.
DebugBoxWindow *AttachDebugBoxWindow();
