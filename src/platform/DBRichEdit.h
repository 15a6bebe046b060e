#pragma once

#include "platform/BoundFieldLink.h"

#include <QTextEdit>

class TField;

// An in-place editor of a rich-text field (the _BLOB columns): it shows the stored text
// (see RichTextFormat.h for older plain and RTF texts) and stores what the user makes of
// it as rich text when the user leaves it and before a post. Its pop-up menu adds font,
// bullets, alignment, find and replace to the usual editing commands; a double click
// (or the menu) opens the full editor window under the screen's caption and print-job
// name, and OK there brings the text back here.
class DBRichEdit : public QTextEdit, public BoundFieldAccess
{
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget *parent = nullptr);
    DBRichEdit(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


    const QString &EditorCaption() const { return m_editorCaption; }
    void SetEditorCaption(const QString &caption) { m_editorCaption = caption; }
    const QString &PrintJobName() const { return m_printJobName; }
    void SetPrintJobName(const QString &name) { m_printJobName = name; }

    // Opens the full editor window; true when its text was taken back.
    bool OpenEditor();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    void writeValue();
    void onTextChanged();

    QString m_editorCaption;
    QString m_printJobName;
    bool m_loading = false;
};
