#pragma once

#include <QDialog>
#include <QString>

// The about box. Holding Alt and typing D,E,B,U,G toggles the trace window; T,E,S,T,2
// shows a test box. A wrong key restarts a word; releasing Alt restarts both.
class TForm_About : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_About(QWidget *parent = nullptr);

    // Feeds one Alt+key press (a letter or digit); exposed for tests.
    void AltKey(QChar key);
    void AltReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool Advance(int &position, const QString &word, QChar key);
    void ToggleTraceWindow();

    int m_debugPos = 0;
    int m_testPos = 0;
};
