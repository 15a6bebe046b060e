#pragma once

#include "platform/BoundFieldLink.h"

#include <QComboBox>

class TDataSource;
class TField;

// A drop-down list on a field. Each item has a caption, which the list shows, and a
// value, which the field stores ("No sales tax" / "NONE"); an item given without a value
// stores its caption. Pick-only lists take only their items; typed lists also take any
// text, stored as typed unless it names an item's caption. A pick is written at once,
// typed text when the user leaves the list or the row is posted.
class DBComboBox : public QComboBox, public BoundFieldAccess
{
    Q_OBJECT
public:
    enum class ListStyle { PickOnly, Typed };

    explicit DBComboBox(QWidget *parent = nullptr);
    DBComboBox(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


    ListStyle Style() const { return m_style; }
    void SetStyle(ListStyle style);
    // Sorted lists keep their items in caption order, letter case ignored.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // Typing into a closed pick-only list drops it down, showing the item the keys match.
    bool AutoDropDown() const { return m_autoDropDown; }
    void SetAutoDropDown(bool on) { m_autoDropDown = on; }

    // Items as "caption" or "caption<TAB>value".
    void SetItems(const QStringList &items);
    void AddItem(const QString &caption, const QString &value = QString());
    void ClearItems();
    QString CaptionOf(const QString &value) const; // empty when no item stores it

    // The value the list stands on (what the field would get); SetValue shows its caption.
    QString Value() const;
    void SetValue(const QString &value);

    void showPopup() override;

signals:
    // The user picked an item or typed.
    void changed();

protected:
    // Called before the items are read; a list filled from elsewhere fills itself here.
    virtual void ensureItems() { }
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    BoundFieldLink *link() const { return m_link; }

private:
    int sortedPosition(const QString &caption) const;
    int indexOfValue(const QString &value) const;
    int indexOfCaption(const QString &caption) const;
    void showValue();
    void writeValue();
    void applyReadOnly(bool readOnly);
    void onActivated();
    void onTextEdited();

    ListStyle m_style = ListStyle::PickOnly;
    bool m_sorted = false;
    bool m_autoDropDown = false;
    bool m_readOnly = false;
    QString m_shownValue;
};
