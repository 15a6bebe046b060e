#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class DBDateTimePicker;
class QLabel;
class QLineEdit;
class QPushButton;

// Edits the value of one of a project's user-defined fields: a date picker for a field
// whose name speaks of a date, a plain text box for any other.
class TForm_ProjectUserFieldDlg : public QDialog
{
    Q_OBJECT
public:
    TForm_ProjectUserFieldDlg(const QString &label, const QString &value, bool dateField, QWidget *parent = nullptr);

    // A field named with "date" in any letter case holds a date.
    static bool IsDateUserField(const QString &name);

    bool DateField() const { return m_dateField; }
    // The value chosen with OK (empty for a cleared date); none after Close.
    const std::optional<QString> &Result() const { return m_result; }

    void OKBtnClick();

    QLabel *Label1 = nullptr;
    DBDateTimePicker *DateTimePicker1 = nullptr; // date fields only
    QLineEdit *Edit1 = nullptr; // text fields only
    QPushButton *OKBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

private:
    QWidget *buildDateEditor(const QString &value);
    QWidget *buildTextEditor(const QString &value);
    void buildButtons();
    std::optional<QString> chosenDate() const;

    bool m_dateField;
    std::optional<QString> m_result;
};
