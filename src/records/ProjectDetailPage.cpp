/*
 * Makes the screen's pages: a factory picks the page class for each kind, and a wrapper delays
 * that choice until the page is first entered. Once built, the real page is the wrapper's only
 * child, laid out with no margins, and the wrapper passes each call on to it. Before that, calls
 * that need no page answer as an empty page would.
 */
#include "records/ProjectDetailPage.h"

#include "records/ProjectListPages.h"
#include "records/ProjectPaymentPage.h"

#include <QVBoxLayout>

namespace {

class TDeferredDetailPage : public TProjectDetailPage
{
public:
    TDeferredDetailPage(TProjectPage kind, QWidget *parent) : TProjectDetailPage(parent), m_kind(kind)
    {
        (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    }

    void EnteringTabSheet() override { built().EnteringTabSheet(); }
    // An unbuilt page has nothing pending, so leaving it is always allowed.
    bool LeavingTabSheet() override { return !m_page || m_page->LeavingTabSheet(); }
    // Asked just before the page is entered: the page is built here.
    TDataSource *PageDataSource() const override { return built().PageDataSource(); }
    void PostPending() override
    {
        if (m_page)
            m_page->PostPending();
    }
    bool PrintPage() override { return m_page && m_page->PrintPage(); }
    void FitToPage() override
    {
        if (m_page)
            m_page->FitToPage();
    }

private:
    TProjectDetailPage &built() const
    {
        if (!m_page) {
            // Building changes the widget even though the callers are const; m_page is mutable for
            // the same reason.
            auto *self = const_cast<TDeferredDetailPage *>(this);
            m_page = CreateProjectDetailPage(m_kind, self);
            self->layout()->addWidget(m_page);
            // Focus given to the wrapper goes on to the built page.
            self->setFocusProxy(m_page);
        }
        return *m_page;
    }

    const TProjectPage m_kind;
    mutable TProjectDetailPage *m_page = nullptr;
};

} // namespace

TProjectDetailPage *CreateProjectDetailPage(TProjectPage page, QWidget *parent)
{
    switch (page) {
    case TProjectPage::Payment:
        return new TProjectPaymentPage(parent);
    case TProjectPage::Material:
    case TProjectPage::Measure:
    case TProjectPage::LineItem:
    case TProjectPage::Retained:
    case TProjectPage::Commission:
        return CreateProjectListPage(page, parent);
    case TProjectPage::Main:
    case TProjectPage::Migratory:
        break;
    }
    return new TProjectDetailPage(parent);
}

TProjectDetailPage *CreateDeferredProjectDetailPage(TProjectPage page, QWidget *parent)
{
    return new TDeferredDetailPage(page, parent);
}
