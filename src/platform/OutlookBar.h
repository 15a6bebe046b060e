#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

// A side bar of group buttons, one group open at a time; an open group shows its list
// of commands below its button. A group without a list is a command of its own.
class OutlookBar : public QWidget
{
    Q_OBJECT
public:
    static inline const QString SeparatorText = QStringLiteral("---------------------");

    explicit OutlookBar(QWidget *parent = nullptr);

    int addGroup(const QString &caption, const QStringList &items = {});
    void openGroup(int group);
    int openGroupIndex() const { return m_open; }
    int groupCount() const { return int(m_groups.size()); }
    QString groupCaption(int group) const;
    QStringList groupItems(int group) const;
    void setGroupEnabled(int group, bool enabled);
    void setItemEnabled(int group, int item, bool enabled);
    bool isItemEnabled(int group, int item) const;
    // Acts as a click on the group button or on a list item.
    void clickGroup(int group);
    void clickItem(int group, int item);

Q_SIGNALS:
    void groupClicked(int group);
    void itemClicked(int group, int item);

private:
    struct Group
    {
        QPushButton *button;
        QListWidget *list; // null for a group without a list
    };
    void onItemActivated(int group, QListWidgetItem *item);

    QList<Group> m_groups;
    QVBoxLayout *m_layout;
    int m_open = -1;
};
