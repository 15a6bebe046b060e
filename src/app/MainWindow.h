#pragma once

#include "app/Screens.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

class OutlookBar;
class QAction;
class QLabel;
class QMenu;
class TProgramTimer;
class QToolBar;
class QToolButton;
struct MainCommand;

// The main window: every command of the program through its menu bar, tool bar, side
// bar and pop-up menu; connects the database on its first activation.
class TPLDMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TPLDMainForm(QWidget *parent = nullptr);
    ~TPLDMainForm() override;

    // First activation only: connect the database and run the start-up checks.
    void FormActivate();
    // Opens the screen of a command the way every command does.
    void RunCommand(const QString &component);
    void RefreshLogonStatus();

    QString StatusText() const;
    bool StatusIsFailure() const { return m_logonFailed; }
    // Why the log-on failed (the status line's tool tip); empty when logged on.
    QString StatusReason() const;
    QAction *Action(const QString &component) const { return m_actions.value(component); }
    OutlookBar *SideBar() const { return m_sideBar; }
    QMenu *PopupMenu1() const { return m_popup; }
    QAction *ClearDebugAction() const { return m_clearDebugAction; }
    bool HasBackground() const { return !m_background.isNull(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void buildMenus();
    QMenu *buildControlMenu();
    QMenu *buildReportsMenu();
    QMenu *buildSuppliesMenu();
    void buildToolBar();
    void buildSideBar();
    void buildPopupMenu();
    QAction *commandAction(const QString &component, QObject *owner);
    void addCommandItems(QMenu *menu, const QStringList &components);
    void sideBarItemClicked(int group, int item);
    void sideBarGroupClicked(int group);
    void setStatus(const QString &text, bool failure, const QString &reason = {});
    void paintBackground(QWidget *area);
    void Timer_SplashTimer();
    void showAbout();
    void showHelpContents();

    QHash<QString, QAction *> m_actions;
    QToolBar *m_toolBar = nullptr;
    OutlookBar *m_sideBar = nullptr;
    QWidget *m_backgroundArea = nullptr;
    QLabel *m_status = nullptr;
    QMenu *m_popup = nullptr;
    QToolButton *m_clearDebug = nullptr;
    QAction *m_clearDebugAction = nullptr;
    TProgramTimer *m_splashTimer = nullptr;
    QPixmap m_background;
    bool m_logonFailed = false;
    int m_tag = 0;
};

inline TPLDMainForm *PLDMainForm = nullptr;

// Runs a screen command: trace entry, clear the trace, create the screen, show it
// modally, destroy it (also when showing fails), trace exit, save the trace file.
void RunScreenCommand(const MainCommand &command, const ScreenFactory &create, QWidget *parent);
