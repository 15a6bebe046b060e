#pragma once

#include <QColor>
#include <QFrame>

// A sunken bar showing a percentage, filled in the colour it is given.
class MemoryGauge : public QFrame
{
    Q_OBJECT
public:
    explicit MemoryGauge(QWidget *parent = nullptr);

    // A negative percentage means unknown: nothing is drawn.
    void SetValue(int percent, const QColor &color);
    int Percent() const { return m_percent; }
    QColor Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_percent = -1;
    QColor m_color;
};
