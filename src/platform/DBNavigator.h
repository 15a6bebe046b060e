#pragma once

#include "data/ControlInterfaces.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QToolButton;
class TDataSet;
class TDataSource;

// The record navigator: First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel and
// Refresh acting on a data source's dataset. Which buttons show is the screen's choice;
// which are enabled follows the dataset (moving needs browse away from that end, Post and
// Cancel need edit or insert, changes need a dataset that may be modified). Delete asks
// "Delete record?" first. After a button has acted, Click tells the screen which.
class DBNavigator : public QWidget, public INavigator
{
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);

    TDataSource *NavigatorDataSource() const override { return m_source; }
    TButtonSet VisibleButtons() const override { return m_visible; }
    void SetVisibleButtons(TButtonSet buttons) override;
    bool NavigatorVisible() const override { return isVisible(); }

    QToolButton *Button(TNavigateBtn button) const { return m_buttons.value(button); }
    bool ButtonEnabled(TNavigateBtn button) const;
    // Acts as a click on the button (when it is enabled).
    void BtnClick(TNavigateBtn button);

    static const QList<TNavigateBtn> &AllButtons();
    static QString ButtonHint(TNavigateBtn button);

signals:
    void Click(TNavigateBtn button);

private:
    void addButton(TNavigateBtn button);
    void act(TNavigateBtn button);
    void followDataSet();
    void updateButtons();
    TDataSet *dataSet() const;

    QPointer<TDataSource> m_source;
    QHash<TNavigateBtn, QToolButton *> m_buttons;
    TButtonSet m_visible;
    bool m_recheckPending = false;
};
