#pragma once

#include "data/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QFocusEvent;
class QWidget;
class TDataSet;
class TField;

// What ties one data-aware control to a field of its data source's dataset. The control
// shows the current row's value whenever the row, the value or the dataset changes; it is
// read-only while the dataset cannot be modified; the user's first change puts the
// dataset into edit; what the user typed is written into the field when the dataset asks
// (before a post) and when the user leaves the control.
//
// A control without a data source or field name is unbound: it edits freely and writes
// nowhere, which the screens use for plain date pickers and lists.
class BoundFieldLink : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> showValue; // show Field()'s value, or blank without one
        std::function<void()> writeValue; // write the control's value into Field(); may throw
        std::function<void(bool)> setReadOnly; // follow CanModify()
    };

    BoundFieldLink(QObject *control, Hooks hooks);

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);
    const QString &FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &fieldName);
    void Bind(TDataSource *source, const QString &fieldName);
    bool Bound() const { return m_source && !m_fieldName.isEmpty(); }

    TDataSet *DataSet() const;
    // The bound field of the open dataset; null when unbound, closed or unknown.
    TField *Field() const;

    // The control's own read-only switch, on top of what the dataset allows.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // True when the user may change the control: unbound, or the field is not read-only
    // and its dataset may be modified.
    bool CanModify() const;
    bool Editing() const;

    // The user changed the control. Puts a browsing dataset into edit; false when that is
    // refused (the reason has been shown and the control shows the field's value again).
    bool BeginUserChange();
    // True while the control holds a change not yet written into the field.
    bool Modified() const { return m_modified; }
    // Writes a pending change into the field; throws when the field refuses it.
    void UpdateRecord();
    // Writes a pending change as the user leaves the control or finishes a pick; on a
    // refusal shows the reason and returns false, the change still pending.
    bool CommitChange();
    // Shows the field's value again and forgets a pending change.
    void Reset();

private:
    void connectSource();
    void onDataChanged(TField *field);
    void onDataSetChanged();
    void onLayoutChanged();
    void onStateChanged();
    void onUpdateData();
    void updateReadOnly();

    Hooks m_hooks;
    QPointer<TDataSource> m_source;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_startingEdit = false;
    QList<QMetaObject::Connection> m_connections;
};

// Shows the message of a failure caused by the user's input in a control.
void ReportControlError(const std::exception &error);

// True for a focus change that means the user left a control for another one of the
// same window (not a pop-up menu or another window coming to the front).
bool LeftForAnotherControl(const QFocusEvent *event);

// The user left control with a change the field refused: once the focus change is over,
// show why and put the focus back on the control.
void RefuseLeaving(QWidget *control, const std::exception &error);

// What every control does as it loses the focus: when the user left it for another
// control with a change pending, check the change (a control's own check may throw)
// and write it into the field; a refusal brings the user back.
void WriteOnLeaving(QWidget *control, BoundFieldLink &link, const QFocusEvent *event,
                    const std::function<void()> &check = {});

// The binding properties every data-aware control offers, forwarded to its link. A
// control inherits this beside its Qt widget and creates m_link in its constructor.
class BoundFieldAccess
{
public:
    TDataSource *DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource *source) { m_link->SetDataSource(source); }
    const QString &DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &fieldName) { m_link->SetFieldName(fieldName); }
    TField *Field() const { return m_link->Field(); }
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link->SetReadOnly(readOnly); }
    bool Modified() const { return m_link->Modified(); }

protected:
    BoundFieldLink *m_link = nullptr;
};
