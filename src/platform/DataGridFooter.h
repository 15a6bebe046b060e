#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>

class TDataGrid;

// The footer row under a grid's columns: one text per column (by field name), drawn in
// the footer colour or the column's own, right-aligned like the numbers above it.
class TDataGridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit TDataGridFooter(TDataGrid *grid);

    void SetText(const QString &fieldName, const QString &text);
    QString Text(const QString &fieldName) const;
    void SetColor(const QColor &color);
    QColor Color() const { return m_color; }
    void SetColumnColor(const QString &fieldName, const QColor &color);
    QColor ColorOf(const QString &fieldName) const;
    int RowHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TDataGrid *m_grid;
    QHash<QString, QString> m_texts; // by upper-case field name
    QHash<QString, QColor> m_colors;
    QColor m_color;
};
