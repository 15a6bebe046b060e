#pragma once

#include <QHeaderView>
#include <QIcon>
#include <QList>

class TDataGridModel;

// The narrow column left of the rows: a triangle at the current row while browsing, a
// pencil while it is edited, a star while it is being inserted.
class TGridIndicatorHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TGridIndicatorHeader(QWidget *parent = nullptr);

    static constexpr int IndicatorWidth = 16;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// Sort arrows for the titles: image 0 for browsing (dark), image 1 for editing (light,
// for a title drawn in white while the dataset is edited).
QList<QIcon> DefaultTitleImages();
