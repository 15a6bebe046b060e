#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

// Find, or find and replace, in a rich-text editor. Stays open beside the editor; a text
// that is not there is told in an information box.
class RichTextFindDialog : public QDialog
{
    Q_OBJECT
public:
    RichTextFindDialog(QTextEdit *editor, bool withReplace, QWidget *parent = nullptr);

    QLineEdit *FindText() const { return m_find; }
    QLineEdit *ReplaceText() const { return m_replace; }
    QCheckBox *MatchCase() const { return m_matchCase; }
    QCheckBox *WholeWord() const { return m_wholeWord; }
    QTextDocument::FindFlags Flags() const;

    bool FindNextClicked();
    bool ReplaceClicked();
    int ReplaceAllClicked();

private:
    void reportNotFound() const;

    QTextEdit *m_editor;
    QLineEdit *m_find;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
};
