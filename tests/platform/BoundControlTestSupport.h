#pragma once

// What the data-aware control tests share: a shown window to put controls on, moving the
// focus the way the user does, and reading values back from the database by kind.

#include "../data/DataSetTestSupport.h"

#include "data/FieldValue.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace controls_test {

// A window with the controls under test and one plain box to move the focus to.
class Form : public QWidget
{
public:
    Form()
    {
        m_layout = new QVBoxLayout(this);
        m_elsewhere = new QLineEdit(this);
        m_elsewhere->setObjectName(QStringLiteral("elsewhere"));
        m_layout->addWidget(m_elsewhere);
    }

    template <typename Control> Control *add(Control *control)
    {
        m_layout->addWidget(control);
        return control;
    }

    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    // The user clicks into the control.
    static void enter(QWidget *control)
    {
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // The user clicks into the other box, leaving whatever had the focus.
    void leave()
    {
        m_elsewhere->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Selects everything in a line edit and types over it.
    static void typeOver(QLineEdit *edit, const QString &text)
    {
        enter(edit);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    QLineEdit *elsewhere() const { return m_elsewhere; }

private:
    QVBoxLayout *m_layout;
    QLineEdit *m_elsewhere;
};

// A stored value read back as the kind of its column, whatever the dialect returns.
inline QVariant stored(const QString &sql, TFieldKind kind, const QVariantList &values = {})
{
    return ToKind(kind, dataset_test::scalar(sql, values));
}

} // namespace controls_test
