#pragma once

#include "screens/ScreenButtons.h"
#include "screens/ScreenResources.h"

#include <QDialog>
#include <QString>

#include <functional>

class DBNavigator;
class IGridFocus;
class QBoxLayout;
class TDataModule_PLD;
class TDataSet;
class TDataSource;
class TSqlDataSet;
class TqivStatus;

// What sets one screen apart from the others before any control exists.
struct TScreenDescription
{
    int code = 0; // CurrentScreenCode while the screen is open
    QString name {}; // the class name: "<name>.FormActivate" and the like in the trace
    QString title {};
    int helpContext = 0;
    QString helpPage {}; // docs/help/<helpPage>.html
    // The screen's dataset rules, attached to the data module each time the screen
    // opens, before its datasets open (attaching again replaces them).
    std::function<void(TDataModule_PLD &)> rules {};
    // What the error box says when the database refuses a delete on this screen
    // because other rows depend on the row; empty: the general line.
    QString dependentRecordsText {};
    QString okHandlerName = QStringLiteral("BitBtn_OkClick"); // traced when OK is pressed
    bool notePadInMenu = true; // the note pad's own menu offers the calendar only
};

// A screen of the shop. While it exists it is CurrentScreenCode's screen; the previous
// code comes back when it is destroyed, after its datasets are closed. Everything it
// opens or registers through OpenQuery, RegisterControls and WhenDestroyed is undone
// when it is destroyed, also when its constructor fails half way, so a screen that cannot
// open leaves nothing behind. FormActivate runs once, when the screen is first shown.
// Close (and Escape) asks before dropping a pending change of the main dataset; OK posts
// it and closes. FormActivate, FormCloseQuery, CloseBtnClick, the OK handler and
// FormDestroy are traced under the screen's name.
class TScreenDialog : public QDialog
{
    Q_OBJECT
public:
    ~TScreenDialog() override;

    const TScreenDescription &Description() const { return m_description; }
    TDataSet &MainDataSet() const { return *m_mainDataSet; }
    // The open screen whose code is CurrentScreenCode, if any.
    static const TScreenDialog *Current();

    TScreenButtons Buttons;

public slots:
    void reject() override; // FormCloseQuery
    void CloseBtnClick();
    void BitBtn_OkClick();

protected:
    TScreenDialog(const TScreenDescription &description, TDataSet &mainDataSet, QWidget *parent);
    // A screen that edits no data (backup, restore): OK and Close just close it.
    TScreenDialog(const TScreenDescription &description, QWidget *parent);

    virtual void FormActivate() { }
    bool Activated() const { return m_activated; }
    QString TraceName(const QString &routine) const;

    // Resources undone when the screen is destroyed, the last first.
    void OpenQuery(TSqlDataSet &query, const QString &sql);
    void CloseWhenDestroyed(TDataSet &dataSet);
    void RegisterControls(const TDataSet &dataSet, DBNavigator *navigator, TqivStatus *status, IGridFocus *grid);
    void WhenDestroyed(std::function<void()> undo);

    // The common rows: navigator on a data source, OK/Close/Help/"Clear Debug Window"
    // with extra buttons, and the status bar (no memory gauge on screens).
    DBNavigator *AddNavigatorRow(QBoxLayout *page, TDataSource *source);
    TScreenButtons &AddButtonRow(QBoxLayout *page, const TButtonRowOptions &options = {});
    TqivStatus *AddStatusBar(QBoxLayout *page);

    void showEvent(QShowEvent *event) override;

    // What OK posts before closing, and whether Close may drop what is pending (asking
    // the user); by default the main dataset's change. A screen with more than one
    // editable dataset says which.
    virtual void PostPendingChange();
    virtual bool MayDropPendingChange();

private:
    // Posts a pending change and closes; a refused post is reported and the screen stays
    // open on the row.
    void PostAndClose();

    TScreenDescription m_description;
    TDataSet *m_mainDataSet; // null on a screen without data
    TScreenCodeScope m_screenCode; // destroyed after m_resources: the code outlives the datasets
    TScreenResources m_resources;
    TScreenDialog *m_below = nullptr;
    bool m_activated = false;
};

// Keeps a screen's global pointer (Form_Customer and the like) set exactly while the
// screen exists; declared as the screen's first member, it is cleared also when the
// constructor fails.
template <class Screen> class TScreenPointer
{
public:
    TScreenPointer(Screen *&global, Screen *self) : m_global(global), m_self(self) { m_global = self; }
    ~TScreenPointer()
    {
        if (m_global == m_self)
            m_global = nullptr;
    }
    TScreenPointer(const TScreenPointer &) = delete;
    TScreenPointer &operator=(const TScreenPointer &) = delete;

private:
    Screen *&m_global;
    Screen *m_self;
};
