#pragma once

#include <QWidget>

#include <memory>

class IncrementalSearchBox;
class QGroupBox;
class TDataGrid;
class TDataSource;
class TqivStatus;
class TSqlDataSet;

// Every data-aware control on live datasets of the demo database: the customer list with
// its type-ahead boxes and navigator, a customer form with notes, the current customer's
// project and its first payment, and the shop's settings.
class GalleryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget *parent = nullptr);
    ~GalleryWindow() override;

    // Opens the datasets, masters first.
    void OpenDataSets();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createDataSets();
    QGroupBox *customerList();
    QGroupBox *customerForm();
    QGroupBox *projectForm();
    QGroupBox *paymentForm();
    QGroupBox *businessForm();
    void placeSearchBoxes();
    void showState(TDataSource *source);

    std::unique_ptr<TSqlDataSet> m_customers, m_projects, m_payments, m_business, m_species;
    TDataSource *m_customerSource, *m_projectSource, *m_paymentSource, *m_businessSource;
    TDataGrid *m_grid = nullptr;
    QWidget *m_gridPanel = nullptr;
    QList<IncrementalSearchBox *> m_searchBoxes;
    TqivStatus *m_status = nullptr;
};
