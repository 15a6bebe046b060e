// The first start of a new shop: the Business screen opens by itself, once, with the line
// saying what to fill in first; a shop that has its name is never asked.
#include "ShopFixture.h"

#include "app/FirstStart.h"
#include "control/ControlBusiness.h"
#include "data/Connection.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "trace/widgets/TqivStatus.h"

#include <QApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

void setBusinessName(const QVariant &name)
{
    QSqlQuery query(PldDatabase());
    QVERIFY2(query.exec(QStringLiteral("DELETE FROM CONTROL_BUSINESS")), qPrintable(query.lastError().text()));
    if (name.isNull())
        return;
    QVERIFY2(query.prepare(QStringLiteral("INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME) VALUES (?)")),
        qPrintable(query.lastError().text()));
    query.addBindValue(name);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// What the guide showed: the Business screen's guide line, or nothing when no screen
// opened. The screen is closed as soon as it is seen.
struct GuideSeen
{
    bool opened = false;
    QString line;
    bool nameFocused = false;
    QString mode; // the status bar's dataset mode
};

GuideSeen runGuide()
{
    auto seen = std::make_shared<GuideSeen>();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [seen] {
        TForm_ControlBusiness *screen = Form_ControlBusiness;
        if (!screen || !screen->isVisible())
            return;
        seen->opened = true;
        seen->line = screen->GuideLine ? screen->GuideLine->text() : QString();
        seen->nameFocused = screen->focusWidget() == screen->DBEdit1;
        seen->mode = screen->qivStatus1->Caption();
        screen->DBNavigator1->BtnClick(nbCancel); // nothing typed: close without asking
        screen->reject();
    });
    watcher.start(10);
    GuideFirstStart(nullptr);
    return *seen;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_shop = std::make_unique<ShopFixture>(); }
    void cleanup() { m_shop.reset(); }

    void newShopIsGuidedOnce_data();
    void newShopIsGuidedOnce();
    void namedShopIsNeverGuided();

private:
    std::unique_ptr<ShopFixture> m_shop;
};

void TestFirstStart::newShopIsGuidedOnce_data()
{
    QTest::addColumn<QVariant>("name"); // null: no business row at all
    QTest::addColumn<QString>("mode"); // ready for typing either way
    QTest::newRow("no business row") << QVariant() << QStringLiteral(" Database INSERT mode");
    QTest::newRow("blank name") << QVariant(QStringLiteral("   ")) << QStringLiteral(" Database EDIT mode");
}

void TestFirstStart::newShopIsGuidedOnce()
{
    QFETCH(QVariant, name);
    QFETCH(QString, mode);
    setBusinessName(name);
    QVERIFY(ShopHasNoBusinessName(PldDatabase()));

    const GuideSeen first = runGuide();
    QVERIFY(first.opened);
    QCOMPARE(first.line, FirstStartLine);
    QVERIFY(first.nameFocused);
    QCOMPARE(first.mode, mode);

    // Closed unfilled, it is not asked again on the next start.
    QVERIFY(!runGuide().opened);
}

void TestFirstStart::namedShopIsNeverGuided()
{
    setBusinessName(QStringLiteral("Timberline Taxidermy"));
    QVERIFY(!ShopHasNoBusinessName(PldDatabase()));
    QVERIFY(!runGuide().opened);
}

QTEST_MAIN(TestFirstStart)
#include "tst_first_start.moc"
