/*
 * Shows the Measure page and the Line Item page, each for a project chosen by SQL, in one window
 * and hands that window to the caller's save function. ListPagesWindow keeps one detail page per
 * listed TProjectPage in a tab control. Show switches pages by telling the old page it is left and
 * the new one it is entered, and it points the navigator at the new page's data source.
 * CurrentScreenCode holds the project screen's code while the pages are shown and is restored
 * afterwards.
 */
#include "ProjectListsShot.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "platform/DBNavigator.h"
#include "records/ProjectDetailPage.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Customer and project of the first project the statement finds.
std::pair<QVariant, QVariant> FirstProject(const QString &sql)
{
    QSqlQuery query(PldDatabase());
    // An empty result throws just like a failed statement, so callers always get a row.
    if (!query.exec(sql) || !query.next())
        throw EDatabaseError::fromSqlError(query.lastError(), PldDatabase().driverName(), sql);
    return {query.value(0), query.value(1)};
}

// A window standing in for the project screen around its list pages: the page control,
// the navigator and the status line.
class ListPagesWindow : public QWidget
{
public:
    ListPagesWindow()
    {
        setObjectName(QStringLiteral("TForm_Project"));
        setWindowTitle(QStringLiteral("Project"));
        auto *layout = new QVBoxLayout(this);
        m_tabs = new QTabWidget(this);
        layout->addWidget(m_tabs);
        m_navigator = new DBNavigator(this);
        m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
        layout->addWidget(m_navigator, 0, Qt::AlignHCenter);
        auto *status = new TqivStatus(this);
        status->setObjectName(QStringLiteral("qivStatus1"));
        layout->addWidget(status);
        // Each page is created once here and kept in m_pages; Show only switches among them.
        for (auto [page, caption] : {std::pair {TProjectPage::Material, "Material"},
                 std::pair {TProjectPage::Measure, "Measure"}, std::pair {TProjectPage::LineItem, "Line Item"},
                 std::pair {TProjectPage::Retained, "Retained"}, std::pair {TProjectPage::Commission, "Commission"}}) {
            TProjectDetailPage *shown = CreateProjectDetailPage(page, m_tabs);
            m_pages.insert(page, shown);
            m_tabs->addTab(shown, QString::fromLatin1(caption));
        }
        resize(640, 360);
    }

    void Show(TProjectPage page)
    {
        // The page shown before is left before the next is entered, so at most one page is entered
        // at a time.
        if (m_shown)
            m_shown->LeavingTabSheet();
        m_shown = m_pages.value(page);
        m_tabs->setCurrentWidget(m_shown);
        // The navigator follows the shown page's data source, so its buttons act on that page's
        // list.
        m_navigator->SetDataSource(m_shown->PageDataSource());
        m_shown->EnteringTabSheet();
    }

    // After Leave, the next Show finds no shown page and only enters the new one, so no page is
    // left twice.
    void Leave()
    {
        if (m_shown)
            m_shown->LeavingTabSheet();
        m_shown = nullptr;
    }

private:
    QTabWidget *m_tabs;
    DBNavigator *m_navigator;
    QHash<TProjectPage, TProjectDetailPage *> m_pages;
    TProjectDetailPage *m_shown = nullptr;
};

void OpenProject(const std::pair<QVariant, QVariant> &keys)
{
    // The customer is located before the project query opens, since that query selects by
    // :CUSTOMER_KEY.
    TDataModule_PLD &m = *DataModule_PLD;
    m.wwQueryOpen(*m.wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    m.wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), keys.first);
    m.wwQueryOpen(*m.wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_KEY, PROJECT_KEY"));
    m.wwQuery_PROJECT->Locate(QStringLiteral("PROJECT_KEY"), keys.second);
}

} // namespace

void ProjectListPagesShots(const QString &folder, const std::function<void(QWidget &, const QString &)> &save)
{
    // Saved here and restored at the end, after both queries are closed.
    const int previousScreen = CurrentScreenCode;
    CurrentScreenCode = ScreenCode_Project;
    ListPagesWindow window;
    window.show();
    // First project whose species and pose have an inch measure flagged per rate, and whose
    // calculation rate is nonzero.
    OpenProject(FirstProject(QStringLiteral(
        "SELECT P.CUSTOMER_KEY, P.PROJECT_KEY FROM PROJECT P JOIN CONTROL_MEASURE M ON M.SPECIES_KEY = P.SPECIES_KEY "
        "AND M.POSE_KEY = P.POSE_KEY WHERE M.MEASURE_PER_RATE_FLAG = 1 AND M.MEASURE_UNIT = 'inch' "
        "AND P.PROJECT_CALCULATION_RATE <> 0 ORDER BY P.PROJECT_KEY")));
    window.Show(TProjectPage::Measure);
    save(window, folder + QStringLiteral("/project-measure.png"));
    window.Leave();
    // First project with more than one line item.
    OpenProject(FirstProject(QStringLiteral(
        "SELECT P.CUSTOMER_KEY, P.PROJECT_KEY FROM PROJECT P WHERE (SELECT COUNT(*) FROM PROJECT_LINE_ITEM L "
        "WHERE L.PROJECT_KEY = P.PROJECT_KEY) > 1 ORDER BY P.PROJECT_KEY")));
    window.Show(TProjectPage::LineItem);
    save(window, folder + QStringLiteral("/project-lineitem.png"));
    window.Leave();
    // Closed in reverse order of opening: projects, then customers.
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_PROJECT);
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_CUSTOMER);
    CurrentScreenCode = previousScreen;
}
