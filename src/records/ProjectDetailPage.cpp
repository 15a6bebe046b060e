#include "records/ProjectDetailPage.h"

TProjectDetailPage *CreateProjectDetailPage(TProjectPage page, QWidget *parent)
{
    switch (page) {
    case TProjectPage::Material:
    case TProjectPage::Measure:
    case TProjectPage::LineItem:
    case TProjectPage::Payment:
    case TProjectPage::Retained:
    case TProjectPage::Commission:
    case TProjectPage::Main:
    case TProjectPage::Migratory:
        break;
    }
    return new TProjectDetailPage(parent);
}
