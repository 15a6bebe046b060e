#include "records/ProjectDetailPage.h"

#include "records/ProjectListPages.h"
#include "records/ProjectPaymentPage.h"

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
