#pragma once

#include "data/DataSet.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Connects a dataset to what shows it: grids and edits listen to the signals, the data
// module's handlers sit in the On... hooks, and detail datasets whose master this
// source is follow its current row. Nothing is heard while the dataset's controls are
// disabled.
//
// For a table model: dataSetChanged is a reset (columns included); rowsInserted and
// rowsRemoved come after the rows were added or removed, so a model keeps its own row
// count and moves it on these signals; dataChanged(field or nullptr) concerns the current
// row (values, or which row is current).
class TDataSource;

// The hooks of a data source.
struct TDataSourceEvents
{
    std::function<void(TDataSource &)> OnStateChange;
    // field is the changed field, or null when the whole row changed or another is current.
    std::function<void(TDataSource &, TField *)> OnDataChange;
    // Before a post: write what the user typed into the fields.
    std::function<void(TDataSource &)> OnUpdateData;
};

class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);
    explicit TDataSource(TDataSet *dataSet, QObject *parent = nullptr);
    ~TDataSource() override;

    TDataSet *DataSet() const;
    void SetDataSet(TDataSet *dataSet);
    TDataSetState State() const;

    // The hooks of a source of one's own. A source of the data module refuses: the module
    // runs its common steps there and the table's handlers go through its Rules.
    TDataSourceEvents &Events();

    // True while dataChanged(nullptr) follows dataSetChanged for the same change: a
    // control that showed the row on the one need not show it again on the other.
    bool RepeatingDataSetChange() const { return m_repeatingDataSetChange; }

signals:
    void stateChanged();
    void dataChanged(TField *field);
    void dataSetChanged();
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void layoutChanged();
    void updateData();

private:
    friend class TDataSet;
    friend class TDataModule_PLD; // wires its common steps into the hooks
    void dataEvent(TDataEvent event, TField *field, int first, int last);
    void notifyDataChange(TField *field);
    void refreshDetails();
    void addDetail(TDataSet *detail);
    void removeDetail(TDataSet *detail);

    TDataSourceEvents m_events;
    bool m_eventsOwnedByModule = false;
    QPointer<TDataSet> m_dataSet;
    QList<QPointer<TDataSet>> m_details;
    bool m_repeatingDataSetChange = false;
};
