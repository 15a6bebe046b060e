/*
 * Tests the window that shows the debug module's trace box. Each test builds a fresh
 * TDataModule_Debug in init, points the global DataModule_Debug at it and attaches a window with
 * AttachDebugBoxWindow. The tests then drive the box (visibility, size, corner, caption, lines)
 * and check that the window follows it. cleanup destroys the module and delivers deferred deletes
 * so no window outlives its test. The window is held in a QPointer so a test can see when the
 * module's destruction has removed it.
 */
#include "trace/DebugModule.h"
#include "trace/widgets/DebugBoxWindow.h"

#include <QListWidget>
#include <QScreen>
#include <QtTest>
#include <memory>

class TestDebugBoxWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void isAnAlwaysOnTopToolWindowWithOneList();
    void showsAndHidesWithTheBox();
    void appliesSizeAndCornerWhenShownOrChanged();
    void listFollowsLinesAndSelectsTheLast();
    void startsWithTheLinesAlreadyThere();
    void closingTheWindowHidesTheTrace();
    void goesAwayWithTheModule();

private:
    // Reads through m_module, so it is usable only between init and the moment the module is
    // reset.
    TqivDebugBox *box() const { return m_module->qivDebugBox1(); }
    // Corner positions are measured against the primary screen's available area, not its full
    // size.
    QRect availableArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::unique_ptr<TDataModule_Debug> m_module;
    // A QPointer turns null when the window is deleted, which goesAwayWithTheModule checks.
    QPointer<DebugBoxWindow> m_window;
};

void TestDebugBoxWindow::init()
{
    m_module = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor")});
    // AttachDebugBoxWindow and AddLine reach the module through this global, so it is set before
    // the window is attached.
    DataModule_Debug = m_module.get();
    m_window = AttachDebugBoxWindow();
    QVERIFY(m_window);
}

void TestDebugBoxWindow::cleanup()
{
    m_module.reset();
    // The window can be left pending deletion after the module goes; delivering DeferredDelete
    // events here removes it before the next init.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDebugBoxWindow::isAnAlwaysOnTopToolWindowWithOneList()
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Masking with WindowType_Mask keeps only the window type, so the hint flags checked around it
    // do not disturb the comparison.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Debug Box"));
    QVERIFY(!m_window->List()->isSortingEnabled());
    QCOMPARE(m_window->List()->font().pointSize(), 7);
    // The title is checked after attaching, so the window must follow caption changes while it is
    // open, not only when it is created.
    box()->SetCaption(QStringLiteral("Trace"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Trace"));
}

void TestDebugBoxWindow::showsAndHidesWithTheBox()
{
    QVERIFY(!m_window->isVisible());
    box()->SetVisible(true);
    QVERIFY(m_window->isVisible());
    box()->SetVisible(false);
    QVERIFY(!m_window->isVisible());
}

void TestDebugBoxWindow::appliesSizeAndCornerWhenShownOrChanged()
{
    box()->SetWidth(300);
    box()->SetHeight(200);
    box()->SetVisible(true);
    const QRect area = availableArea();
    QCOMPARE(m_window->size(), QSize(300, 200));
    // QRect::right() is left + width - 1, so right() + 1 - 300 makes the window's right edge meet
    // the area's. For example, an area from x 0 to 1919 gives x 1620. The default corner is top
    // right.
    QCOMPARE(m_window->pos(), QPoint(area.right() + 1 - 300, area.top()));

    box()->SetPosition(TqivDebugBox::poBottomLeft);
    QCOMPARE(m_window->pos(), QPoint(area.left(), area.bottom() + 1 - 200));
    // With the bottom-left corner set, a new height moves the window so its bottom stays on the
    // area's bottom: y becomes bottom() + 1 - 150.
    box()->SetHeight(150);
    QCOMPARE(m_window->size(), QSize(300, 150));
    QCOMPARE(m_window->pos(), QPoint(area.left(), area.bottom() + 1 - 150));
}

void TestDebugBoxWindow::listFollowsLinesAndSelectsTheLast()
{
    box()->SetVisible(true);
    for (const char *text : {"BEGIN  A", "select * from CUSTOMER", "END    A"})
        AddLine(QString::fromLatin1(text));
    QListWidget *list = m_window->List();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(1)->text(), QStringLiteral("select * from CUSTOMER"));
    // The newest line becomes the current row (2 of 0..2) and is selected.
    QCOMPARE(list->currentRow(), 2);
    QVERIFY(list->currentItem()->isSelected());

    box()->ClearLines();
    QCOMPARE(list->count(), 0);
    box()->SetVisible(false);
    // While the box is hidden, added lines are not kept.
    AddLine(QStringLiteral("not kept"));
    QCOMPARE(list->count(), 0);
}

void TestDebugBoxWindow::startsWithTheLinesAlreadyThere()
{
    box()->SetVisible(true);
    AddLine(QStringLiteral("before the window"));
    delete m_window;
    // A window attached later starts with the box's current visibility and the lines it already
    // holds.
    m_window = AttachDebugBoxWindow();
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->List()->count(), 1);
    QCOMPARE(m_window->List()->item(0)->text(), QStringLiteral("before the window"));
}

void TestDebugBoxWindow::closingTheWindowHidesTheTrace()
{
    box()->SetVisible(true);
    // close() returning true means the close was accepted; it also hides the box, so the trace
    // stops keeping lines.
    QVERIFY(m_window->close());
    QVERIFY(!box()->Visible());
    AddLine(QStringLiteral("not kept"));
    QVERIFY(box()->Lines().isEmpty());
}

void TestDebugBoxWindow::goesAwayWithTheModule()
{
    box()->SetVisible(true);
    m_module.reset();
    // Right after the reset the window may still exist while its deletion is pending, but it must
    // already be hidden.
    QVERIFY(!m_window || !m_window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
    // Once the module is gone, attaching gives no window.
    QCOMPARE(AttachDebugBoxWindow(), nullptr);
}

QTEST_MAIN(TestDebugBoxWindow)
#include "tst_debug_box_window.moc"
