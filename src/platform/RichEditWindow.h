#pragma once

#include <QDialog>

class QAction;
class QFontComboBox;
class QComboBox;
class QLabel;
class QPrinter;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

// The full editor of a rich-text field: a tool bar (load, save, print, page set-up, undo,
// cut, copy, paste, find, replace), a format bar (font, size, bold, italic, underline,
// bullets, alignment), the text and a status bar with the cursor's line and column. OK
// keeps the text, Cancel or Escape drops it. The screen gives the caption and the name
// under which the text is printed; file choosers go through Dialogs().
class RichEditWindow : public QDialog
{
    Q_OBJECT
public:
    explicit RichEditWindow(QWidget *parent = nullptr);
    ~RichEditWindow() override;

    QTextEdit *Editor() const { return m_editor; }
    const QString &PrintJobName() const { return m_printJobName; }
    void SetPrintJobName(const QString &name) { m_printJobName = name; }
    void SetReadOnly(bool readOnly);

    // Stored text (HTML, or older plain or RTF text) in, HTML out.
    void SetStoredText(const QString &stored);
    QString Html() const;
    bool Modified() const;

    // The commands, also reachable from the bars.
    bool LoadFile(const QString &path);
    bool SaveFile(const QString &path);
    void Load();
    void Save();
    bool Print();
    void PageSetup();
    void ChooseFont();
    void Find();
    void Replace();

    QAction *BoldAction() const { return m_bold; }
    QAction *ItalicAction() const { return m_italic; }
    QAction *UnderlineAction() const { return m_underline; }
    QAction *BulletsAction() const { return m_bullets; }

private:
    QToolBar *buildToolBar();
    QToolBar *buildFormatBar();
    QAction *addAlignment(QToolBar *bar, const QString &text, Qt::Alignment alignment);
    void followFormat(const QTextCharFormat &format);
    void followCursor();

    QTextEdit *m_editor;
    QLabel *m_position;
    QFontComboBox *m_fontName;
    QComboBox *m_fontSize;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
    QAction *m_bullets;
    QList<QAction *> m_editingActions;
    QList<std::pair<QAction *, Qt::Alignment>> m_alignments;
    QString m_printJobName;
    QString m_lastFile;
    std::unique_ptr<QPrinter> m_pageSetup;
};
