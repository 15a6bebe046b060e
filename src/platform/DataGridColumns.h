#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;
class TField;

// How a grid column edits its field. A column without settings edits as plain text.
enum class TColumnEditorKind {
    Text, // a line edit, with the column's picture when one is set
    CheckBox, // ticked stores CheckedValue, unticked UncheckedValue
    PickList, // a drop-down list of Items; ItemsOnly refuses other text
    MappedList, // shows a caption, stores the value paired with it
    LookupList, // the rows of another dataset: shows one field, stores another
    DateTime, // a date (and time) picker with a calendar
    CustomButton, // a text edit with an ellipsis button calling the screen's handler
};

struct TGridColumnEditor
{
    TColumnEditorKind Kind = TColumnEditorKind::Text;
    QString CheckedValue = QStringLiteral("1");
    QString UncheckedValue = QStringLiteral("0");
    QStringList Items;
    bool ItemsOnly = true;
    bool Sorted = false;
    QList<QPair<QString, QString>> Captions; // caption, stored value
    QPointer<TDataSet> LookupDataSet;
    QString LookupKeyField;
    QString LookupDisplayField;
    std::function<void(TField &)> OnButtonClick;
    QString Picture;
    bool ReadOnly = false;

    // The caption shown for a stored value of a mapped list; the value itself when none.
    QString CaptionOf(const QString &value) const
    {
        for (const auto &pair : Captions) {
            if (pair.second == value)
                return pair.first;
        }
        return value;
    }
};

// What a title shows, worked out per column as the grid paints its titles.
struct TTitleAttributes
{
    QColor FontColor; // invalid: the style's
    QColor Background; // invalid: the style's
};
