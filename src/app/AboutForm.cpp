/*
 * Builds the about box and watches Alt+key presses for two hidden words. Presses reach
 * keyPressEvent either directly or through eventFilter, which every child existing at the end of
 * the constructor forwards to. Both paths feed AltKey, which steps a separate position counter for
 * each word through Advance. Completing DEBUG toggles the trace window, completing TEST2 shows an
 * information box, and an Alt release resets both counters through AltReleased.
 */
#include "app/AboutForm.h"

#include "trace/widgets/SystemParameterBlock.h"
#include "data/Dialogs.h"
#include "trace/DebugModule.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString DebugWord = QStringLiteral("DEBUG");
const QString TestWord = QStringLiteral("TEST2");
}

TForm_About::TForm_About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    auto *product = new QLabel(QStringLiteral("Pelidor"), this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Version ") + QStringLiteral(PELIDOR_VERSION), this), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("build date  11/24/2010"), this), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("build time  7:30:09 PM"), this), 0, Qt::AlignHCenter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Alt+letter presses reach the dialog whichever child has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool TForm_About::Advance(int &position, const QString &word, QChar key)
{
    // toUpper lets a lower-case letter passed to AltKey match the upper-case words. On a mismatch
    // the word restarts, at position 1 when the wrong key is itself the first letter: for DEBUG,
    // typing D,E,D leaves position 1, so B,U,G still complete it. After the last letter the
    // position goes back to 0, so the word can be typed again at once.
    if (word.at(position) == key.toUpper()) {
        if (++position < word.size())
            return false;
        position = 0;
        return true;
    }
    position = word.at(0) == key.toUpper() ? 1 : 0;
    return false;
}

void TForm_About::AltKey(QChar key)
{
    if (Advance(m_debugPos, DebugWord, key))
        ToggleTraceWindow();
    if (Advance(m_testPos, TestWord, key))
        ShowInformation(QStringLiteral("TEST2") + QStringLiteral(" hit"));
}

void TForm_About::AltReleased()
{
    m_debugPos = 0;
    m_testPos = 0;
}

void TForm_About::ToggleTraceWindow()
{
    // With no debug module the combination does nothing. A shown box is only hidden, while showing
    // it also writes a blank line and the system parameter block to the trace.
    if (!DataModule_Debug)
        return;
    TqivDebugBox *box = DataModule_Debug->qivDebugBox1();
    if (box->Visible()) {
        box->SetVisible(false);
        return;
    }
    box->SetVisible(true);
    AddLine(QString());
    WriteSystemParameterBlock();
}

void TForm_About::keyPressEvent(QKeyEvent *event)
{
    // Only Alt on its own counts; with Shift or Ctrl also held, the press goes to QDialog as
    // usual. The 0 to Z range also admits some punctuation, which just restarts both words.
    if (event->modifiers() == Qt::AltModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_Z) {
        AltKey(QChar(event->key()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_About::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Alt)
        AltReleased();
    QDialog::keyReleaseEvent(event);
}

bool TForm_About::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The press is handled here and consumed, so the focused child, such as the OK button,
        // never sees it.
        if (key->modifiers() == Qt::AltModifier && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_Z) {
            keyPressEvent(key);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
        AltReleased();
    }
    return QDialog::eventFilter(watched, event);
}
