#pragma once

#include <QColor>
#include <QWidget>

// The Envelopes screen's "Print Area": the page scaled into the panel, and on it the
// envelope at its offsets with a return address, an address and a stamp, turned for a
// vertical feed.
class TEnvelopeSketch : public QWidget
{
    Q_OBJECT
public:
    explicit TEnvelopeSketch(QWidget *parent = nullptr);

    // Offsets in inches: from the paper's top edge and from its left edge.
    void SetEnvelope(bool vertical, double fromTop, double fromLeft);
    // The printer's page in inches (Letter until set).
    void SetPage(const QSizeF &inches);
    QSizeF Page() const { return m_page; }
    bool Vertical() const { return m_vertical; }
    // Where the envelope is drawn, in the widget's pixels.
    QRectF EnvelopeRect() const;
    QRectF PageRect() const;

    static constexpr double EnvelopeWidth = 6.5;
    static constexpr double EnvelopeHeight = 3.625;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double scale() const;

    QSizeF m_page {8.5, 11.0};
    bool m_vertical = false;
    double m_fromTop = 0;
    double m_fromLeft = 0;
    QColor m_stamp;
};
