#pragma once

#include "ShopContext.h"

#include <QDate>
#include <QList>
#include <QVariantList>

class ShopRandom;

struct CustomerFacts
{
    int key;
    QString name; // first and last name
    QString state; // of the primary address
    QDate since; // the customer's first day with the shop
};

// One project and its details as rows, ready to be written once its customer is.
struct ProjectDraft
{
    QVariantList project;
    QList<QVariantList> materials;
    QList<QVariantList> measures;
    QList<QVariantList> lineItems;
    QList<QVariantList> payments;
    QList<QVariantList> retained;
    QList<QVariantList> commissions;
    double outstanding = 0;
    QDate lastChange;
};

ProjectDraft DraftProject(const ShopContext &shop, ShopRandom &random, const CustomerFacts &customer, int projectKey);

// The project table and its detail tables.
class ProjectWriters
{
public:
    ProjectWriters(const QSqlDatabase &db, TableWriter &customers);
    void write(const ProjectDraft &draft);
    void finish(ShopContext &shop);

private:
    TableWriter m_projects;
    TableWriter m_materials;
    TableWriter m_measures;
    TableWriter m_lineItems;
    TableWriter m_payments;
    TableWriter m_retained;
    TableWriter m_commissions;
};
