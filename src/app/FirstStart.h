#pragma once

#include <QSqlDatabase>
#include <QString>

class QWidget;

// A brand-new shop, one without a business name, is shown the Business screen once,
// on its first start, with a line saying what to fill in first. Whether it was shown is
// kept in the settings file, so a shop that closes it unfilled is not asked every start.

inline const QString FirstStartLine
    = QStringLiteral("Welcome to Pelidor. Fill in your business's name first, then its address, telephone and "
                     "sales tax: they head every receipt, invoice and worksheet. OK saves them.");

// True when the shop's business record has no name yet; throws on a failed read.
bool ShopHasNoBusinessName(QSqlDatabase db);
// Opens the Business screen with the first-start line when the shop is new and it was
// never shown on this home.
void GuideFirstStart(QWidget *parent);
