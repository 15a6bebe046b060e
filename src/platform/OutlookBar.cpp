/*
 * Builds a vertical bar of checkable group buttons, each optionally followed by a hidden list, in
 * a layout that ends with a stretch. A group is addressed by the index addGroup returns, which is
 * its position in m_groups. Clicking a button goes through clickGroup to openGroup, which checks
 * that button and shows only its list. Clicking or activating an enabled list item emits
 * itemClicked with its row. Indices must name existing groups and items, and the item methods need
 * a group that has a list.
 */
#include "platform/OutlookBar.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

OutlookBar::OutlookBar(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    // The stretch is always the last layout item; addGroup inserts before it, and openGroup
    // changes its factor.
    m_layout->addStretch(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

int OutlookBar::addGroup(const QString &caption, const QStringList &items)
{
    const int index = int(m_groups.size());
    auto *button = new QPushButton(caption, this);
    // Names carry the group index, e.g. outlookGroup0 and outlookList0 for the first group.
    button->setObjectName(QStringLiteral("outlookGroup%1").arg(index));
    button->setCheckable(true);
    button->setMinimumHeight(24);
    QListWidget *list = nullptr;
    if (!items.isEmpty()) {
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("outlookList%1").arg(index));
        list->addItems(items);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            item->setTextAlignment(Qt::AlignCenter);
            // A separator row gets no flags, so it is neither selectable nor enabled, and
            // onItemActivated ignores it.
            if (item->text() == SeparatorText)
                item->setFlags(Qt::NoItemFlags);
        }
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
        list->setFont(QFont(QStringLiteral("Arial"), 8));
        list->setVisible(false);
        // The index is captured by value, so each list reports its own group.
        connect(list, &QListWidget::itemClicked, this, [this, index](QListWidgetItem *item) { onItemActivated(index, item); });
        connect(list, &QListWidget::itemActivated, this, [this, index](QListWidgetItem *item) { onItemActivated(index, item); });
    }
    // Insert before the closing stretch: button, then its list.
    m_layout->insertWidget(m_layout->count() - 1, button);
    if (list)
        m_layout->insertWidget(m_layout->count() - 1, list, 1);
    m_groups.append({button, list});
    connect(button, &QPushButton::clicked, this, [this, index] { clickGroup(index); });
    return index;
}

void OutlookBar::openGroup(int group)
{
    // Any int is taken: a group that does not exist, such as -1, unchecks every button and hides
    // every list.
    m_open = group;
    bool anyList = false;
    for (int i = 0; i < m_groups.size(); ++i) {
        const bool open = i == group;
        m_groups[i].button->setChecked(open);
        if (m_groups[i].list) {
            m_groups[i].list->setVisible(open);
            anyList = anyList || open;
        }
    }
    // Without an open list the stretch keeps the buttons at the top.
    m_layout->setStretch(m_layout->count() - 1, anyList ? 0 : 1);
}

QString OutlookBar::groupCaption(int group) const
{
    return m_groups.at(group).button->text();
}

QStringList OutlookBar::groupItems(int group) const
{
    QStringList items;
    if (QListWidget *list = m_groups.at(group).list)
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    return items;
}

void OutlookBar::setGroupEnabled(int group, bool enabled)
{
    m_groups[group].button->setEnabled(enabled);
}

void OutlookBar::setItemEnabled(int group, int item, bool enabled)
{
    QListWidgetItem *entry = m_groups[group].list->item(item);
    // A separator keeps no flags, whatever is asked.
    if (entry->text() == SeparatorText)
        return;
    // Enabling sets exactly enabled and selectable, replacing whatever flags the item had before.
    entry->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
}

bool OutlookBar::isItemEnabled(int group, int item) const
{
    return m_groups.at(group).list->item(item)->flags().testFlag(Qt::ItemIsEnabled);
}

void OutlookBar::clickGroup(int group)
{
    // A disabled button ignores calls from code too: no group opens and no signal is sent.
    if (!m_groups.at(group).button->isEnabled())
        return;
    openGroup(group);
    Q_EMIT groupClicked(group);
}

void OutlookBar::clickItem(int group, int item)
{
    onItemActivated(group, m_groups.at(group).list->item(item));
}

void OutlookBar::onItemActivated(int group, QListWidgetItem *item)
{
    if (!item || !item->flags().testFlag(Qt::ItemIsEnabled))
        return;
    // row counts separators as well, so item numbers match the positions in groupItems.
    Q_EMIT itemClicked(group, m_groups.at(group).list->row(item));
}
