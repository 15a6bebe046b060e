/*
 * Builds the full rich-text editor dialog and carries out its commands. The constructor creates
 * the editor and the two bars, and wires the editor's format and cursor signals to followFormat
 * and followCursor, which keep the check marks, font boxes and position label in step with the
 * caret. The actions that change the text are collected in m_editingActions so SetReadOnly can
 * switch them together. Text enters through SetStoredText or LoadFile and leaves through Html or
 * SaveFile, while formatting and searching go through the shared RichTextEditing functions.
 * PageSetup creates a printer on first use, and Print then passes on that printer's layout.
 */
#include "platform/RichEditWindow.h"

#include "data/Dialogs.h"
#include "data/SafeFile.h"
#include "platform/RichTextEditing.h"
#include "platform/RichTextFindDialog.h"
#include "platform/RichTextFormat.h"
#include "platform/RichTextPrint.h"
#include "trace/Exceptions.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shared by Load and Save. LoadFile and SaveFile pick the format from the chosen path's suffix,
// not from the filter entry.
const QString FileFilter
    = QStringLiteral("Formatted text (*.html *.htm);;Rich Text Format (*.rtf);;Text files (*.txt);;All files (*)");

// Reads the whole file as UTF-8 whatever its suffix. *ok is false only when the file cannot be
// opened, and the text is then empty. An empty file gives ok with an empty text.
QString readTextFile(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

// Takes the part after the last dot and compares it without regard to case, so "A.HTM" counts as
// HTML and "a.tar.txt" as plain text.
bool hasSuffix(const QString &path, const QStringList &suffixes)
{
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

bool isPlainTextFile(const QString &path)
{
    return hasSuffix(path, {QStringLiteral("txt")});
}

bool isHtmlFile(const QString &path)
{
    return hasSuffix(path, {QStringLiteral("html"), QStringLiteral("htm")});
}

} // namespace

// The bars are built before the signals are connected, because both slots use their actions. The
// slots are then run once by hand so the bars show the empty document's state before the first
// edit.
RichEditWindow::RichEditWindow(QWidget *parent) : QDialog(parent)
{
    m_editor = new QTextEdit(this);
    m_editor->setAcceptRichText(true);
    m_position = new QLabel(this);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(m_position);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildFormatBar());
    // Stretch 1 gives the editor all extra height when the dialog is resized.
    layout->addWidget(m_editor, 1);
    layout->addWidget(status);
    layout->addWidget(buttons);

    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &RichEditWindow::followFormat);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &RichEditWindow::followCursor);
    followFormat(m_editor->currentCharFormat());
    followCursor();
    resize(640, 480);
}

RichEditWindow::~RichEditWindow() = default;

QToolBar *RichEditWindow::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Load, Undo, Cut, Paste and Replace change the text and go into m_editingActions to be
    // disabled when read-only. Save, Print, Page Setup, Copy and Find stay usable.
    m_editingActions << bar->addAction(tr("&Load..."), this, &RichEditWindow::Load);
    bar->addAction(tr("&Save..."), this, &RichEditWindow::Save);
    bar->addAction(tr("&Print..."), this, &RichEditWindow::Print);
    bar->addAction(tr("Page Set&up..."), this, &RichEditWindow::PageSetup);
    bar->addSeparator();
    m_editingActions << bar->addAction(tr("Undo"), m_editor, &QTextEdit::undo);
    m_editingActions << bar->addAction(tr("Cut"), m_editor, &QTextEdit::cut);
    bar->addAction(tr("Copy"), m_editor, &QTextEdit::copy);
    m_editingActions << bar->addAction(tr("Paste"), m_editor, &QTextEdit::paste);
    bar->addSeparator();
    bar->addAction(tr("&Find..."), this, &RichEditWindow::Find)->setShortcut(QKeySequence::Find);
    m_editingActions << bar->addAction(tr("R&eplace..."), this, &RichEditWindow::Replace);
    return bar;
}

QToolBar *RichEditWindow::buildFormatBar()
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_fontName = new QFontComboBox(bar);
    bar->addWidget(m_fontName);
    // Only the family is set on the font, and ApplyFont merges only specified properties, so the
    // size and style of the text stay as they are.
    connect(m_fontName, &QFontComboBox::textActivated, this, [this](const QString &family) {
        QFont font;
        font.setFamilies({family});
        ApplyFont(m_editor, font);
    });
    m_fontSize = new QComboBox(bar);
    m_fontSize->setEditable(true);
    // The box is editable, so sizes outside this list can be typed.
    for (int size : QFontDatabase::standardSizes())
        m_fontSize->addItem(QString::number(size));
    bar->addWidget(m_fontSize);
    connect(m_fontSize, &QComboBox::textActivated, this, [this](const QString &size) {
        QFont font;
        font.setPointSizeF(size.toDouble());
        if (font.pointSizeF() > 0)
            ApplyFont(m_editor, font);
    });
    m_editingActions << bar->addAction(tr("Font..."), this, &RichEditWindow::ChooseFont);
    bar->addSeparator();

    // Makes a checkable action drawn in its own style (a bold "B", an italic "I"). Its trigger
    // passes the new check state to the given setter. Its check mark is later overwritten by
    // followFormat or followCursor to mirror the text at the caret.
    const auto toggle = [this, bar](const QString &text, auto apply, auto style) {
        QAction *action = bar->addAction(text);
        action->setCheckable(true);
        QFont font = action->font();
        style(font);
        action->setFont(font);
        connect(action, &QAction::triggered, this, [this, apply](bool on) { apply(m_editor, on); });
        m_editingActions << action;
        return action;
    };
    m_bold = toggle(tr("B"), SetBold, [](QFont &f) { f.setBold(true); });
    m_bold->setShortcut(QKeySequence::Bold);
    m_italic = toggle(tr("I"), SetItalic, [](QFont &f) { f.setItalic(true); });
    m_italic->setShortcut(QKeySequence::Italic);
    m_underline = toggle(tr("U"), SetUnderline, [](QFont &f) { f.setUnderline(true); });
    m_underline->setShortcut(QKeySequence::Underline);
    // Bullets gets no special font, and its check follows the paragraph through followCursor
    // rather than followFormat.
    m_bullets = toggle(tr("Bullets"), SetBullets, [](QFont &) {});
    bar->addSeparator();
    addAlignment(bar, tr("Left"), Qt::AlignLeft);
    addAlignment(bar, tr("Center"), Qt::AlignHCenter);
    addAlignment(bar, tr("Right"), Qt::AlignRight);
    return bar;
}

// The alignment actions are checkable but not grouped. followCursor runs after each one so that
// the checks show the paragraph's actual alignment, comparing against the pairs kept in
// m_alignments.
QAction *RichEditWindow::addAlignment(QToolBar *bar, const QString &text, Qt::Alignment alignment)
{
    QAction *action = bar->addAction(text, this, [this, alignment] {
        SetParagraphAlignment(m_editor, alignment);
        followCursor();
    });
    action->setCheckable(true);
    m_alignments.append({action, alignment});
    m_editingActions << action;
    return action;
}

void RichEditWindow::followFormat(const QTextCharFormat &format)
{
    // Any weight at or above Bold counts, so an ExtraBold run also shows B checked.
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    const QFont font = format.font();
    // Setting the boxes here applies no font back, since textActivated fires only on a choice made
    // by the user.
    m_fontName->setCurrentFont(font);
    m_fontSize->setEditText(QString::number(font.pointSizeF()));
}

void RichEditWindow::followCursor()
{
    const QTextCursor cursor = m_editor->textCursor();
    m_position->setText(tr("Line %1, Column %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    m_bullets->setChecked(HasBullets(m_editor));
    // Only the horizontal bits are compared, since alignment() can carry vertical flags too.
    // AlignLeading is also taken as Left.
    const Qt::Alignment current = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    for (const auto &[action, alignment] : std::as_const(m_alignments))
        action->setChecked(current == alignment || (alignment == Qt::AlignLeft && current == Qt::AlignLeading));
}

// Besides the collected actions, the two font boxes are switched here because they are widgets,
// not actions.
void RichEditWindow::SetReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
    m_fontName->setEnabled(!readOnly);
    m_fontSize->setEnabled(!readOnly);
    for (QAction *action : std::as_const(m_editingActions))
        action->setEnabled(!readOnly);
}

// LoadStoredText also clears the modified flag, so Modified reports only edits made in the window.
void RichEditWindow::SetStoredText(const QString &stored)
{
    LoadStoredText(*m_editor->document(), stored);
}

// An empty document gives an empty string rather than an HTML skeleton.
QString RichEditWindow::Html() const
{
    return StoredTextOf(*m_editor->document());
}

bool RichEditWindow::Modified() const
{
    return m_editor->document()->isModified();
}

// The suffix picks the reader: .txt is read as plain text and .html or .htm as HTML. Any other
// file, an .rtf one say, goes through LoadStoredText, which tells RTF, HTML and plain text apart
// by content. The document is then marked modified, because LoadStoredText clears the flag and a
// loaded file replaces the field's stored text.
bool RichEditWindow::LoadFile(const QString &path)
{
    bool ok = false;
    const QString text = readTextFile(path, &ok);
    if (!ok) {
        ShowError(tr("Cannot read %1.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (isPlainTextFile(path))
        m_editor->setPlainText(text);
    else if (isHtmlFile(path))
        m_editor->setHtml(text);
    else
        LoadStoredText(*m_editor->document(), text);
    m_editor->document()->setModified(true);
    // Remembered so the next chooser opens at this file's folder.
    m_lastFile = path;
    return true;
}

bool RichEditWindow::SaveFile(const QString &path)
{
    // Only .txt gets plain text. Every other suffix, .rtf included, is written as HTML.
    const QString text = isPlainTextFile(path) ? m_editor->toPlainText() : m_editor->toHtml();
    try {
        ::SaveFile(path, text.toUtf8());
    } catch (const EPelidor &e) {
        ShowError(e.message());
        return false;
    }
    m_lastFile = path;
    return true;
}

void RichEditWindow::Load()
{
    // An empty path from the chooser loads nothing and leaves the text as it is.
    const QString path = Dialogs().openFile(tr("Load"), QFileInfo(m_lastFile).path(), FileFilter);
    if (!path.isEmpty())
        LoadFile(path);
}

void RichEditWindow::Save()
{
    // Proposes the last loaded or saved file as the name.
    const QString path = Dialogs().saveFile(tr("Save As"), m_lastFile, FileFilter);
    if (!path.isEmpty())
        SaveFile(path);
}

bool RichEditWindow::Print()
{
    // The page layout is passed only once PageSetup has created a printer. Before that,
    // PrintRichText gets nullopt.
    return PrintRichText(*m_editor->document(), m_printJobName, this,
        m_pageSetup ? std::optional(m_pageSetup->pageLayout()) : std::nullopt);
}

void RichEditWindow::PageSetup()
{
    if (!m_pageSetup) {
        // The printer is created once and kept, so a second page setup starts from the first one's
        // choices and Print keeps using them.
        m_pageSetup = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PrepareRichTextPrinter(*m_pageSetup, m_printJobName);
    }
    QPageSetupDialog dialog(m_pageSetup.get(), this);
    dialog.exec();
}

void RichEditWindow::ChooseFont()
{
    bool ok = false;
    // The dialog starts from the caret's font, and only a confirmed choice is applied.
    const QFont font = QFontDialog::getFont(&ok, m_editor->currentFont(), this);
    if (ok)
        ApplyFont(m_editor, font);
}

void RichEditWindow::Find()
{
    // false leaves out the replace field and buttons. Each call builds a new dialog, so the match
    // options are not kept between searches.
    RichTextFindDialog dialog(m_editor, false, this);
    dialog.exec();
}

void RichEditWindow::Replace()
{
    RichTextFindDialog dialog(m_editor, true, this);
    dialog.exec();
}
