#pragma once

#include <QDialog>

class TDataSet;

// A screen of the shop. It sets CurrentScreenCode while it exists and restores the
// previous code when destroyed, after the subclass's destructor has closed its datasets
// (their handlers still see the screen's own code). FormActivate runs once, when the
// screen is first shown. Close (and Escape) asks before dropping a pending change of the
// screen's main dataset; PostAndClose is what OK does.
class TScreenDialog : public QDialog
{
    Q_OBJECT
public:
    ~TScreenDialog() override;

    TDataSet &MainDataSet() const { return m_mainDataSet; }

public slots:
    void reject() override;

protected:
    TScreenDialog(int screenCode, TDataSet &mainDataSet, QWidget *parent);

    virtual void FormActivate() { }
    bool Activated() const { return m_activated; }
    // Posts a pending change and closes; a refused post is reported and the screen stays
    // open on the row.
    void PostAndClose();

    void showEvent(QShowEvent *event) override;

private:
    TDataSet &m_mainDataSet;
    int m_previousScreenCode = 0;
    bool m_activated = false;
};
