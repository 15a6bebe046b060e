/*
 * Draws the sheet of migratory tags and places one radio button per position on it: position p
 * goes to row (p+1)/2, in column 1 when p is odd and column 2 when it is even. All the buttons
 * share the sketch as their parent, so Qt's auto-exclusive radio buttons keep at most one of them
 * checked. Every read and write of the selection stays within 1 to Positions.
 */
#include "records/ProjectMigratoryPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int Rows = 5;

// The sheet: its outline, "Paper Top" above it and the row lines across its width.
class TSheetSketch : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Leaves 18 pixels at the top for the 16-pixel caption band and one pixel at each edge for
        // the pen.
        const QRect sheet = rect().adjusted(1, 18, -2, -2);
        painter.fillRect(sheet, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(sheet);
        painter.drawText(QRect(0, 0, width(), 16), Qt::AlignCenter, QStringLiteral("Paper Top"));
        for (int row = 1; row < Rows; ++row) {
            // Integer division spaces the four lines at fifths, so a sheet 240 high gets them 48,
            // 96, 144 and 192 below its top.
            const int y = sheet.top() + row * sheet.height() / Rows;
            painter.drawLine(sheet.left(), y, sheet.right(), y);
        }
        painter.setPen(Qt::DashLine);
        // The dashed middle line splits the sheet into the two tag columns.
        painter.drawLine(sheet.center().x(), sheet.top(), sheet.center().x(), sheet.bottom());
    }
};

} // namespace

int MigratoryTagRow(int position)
{
    // Position 7 gives (7+1)/2 = 4 and position 8 also gives 4, so each row holds an odd position
    // and the even one after it.
    return (position + 1) / 2;
}

int MigratoryTagColumn(int position)
{
    return position % 2 == 1 ? 1 : 2;
}

TMigratoryPage::TMigratoryPage(QWidget *parent) : QWidget(parent)
{
    auto *page = new QVBoxLayout(this);
    page->addWidget(new QLabel(QStringLiteral("Print location for migratory bird tag"), this), 0, Qt::AlignHCenter);
    auto *sheet = new TSheetSketch(this);
    sheet->setObjectName(QStringLiteral("MigratorySheet"));
    sheet->setMinimumSize(300, 260);
    auto *cells = new QGridLayout(sheet);
    cells->setContentsMargins(20, 24, 20, 6);
    for (int position = 1; position <= Positions; ++position) {
        auto *button = new QRadioButton(QString::number(position), sheet);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(position));
        // Grid layout rows and columns count from 0, so position 10 lands in row 4, column 1.
        cells->addWidget(button, MigratoryTagRow(position) - 1, MigratoryTagColumn(position) - 1, Qt::AlignCenter);
        m_buttons.at(size_t(position - 1)) = button;
    }
    page->addWidget(sheet, 1, Qt::AlignHCenter);
    SelectPosition(Positions);
}

int TMigratoryPage::SelectedPosition() const
{
    for (int position = 1; position <= Positions; ++position)
        if (Position(position)->isChecked())
            return position;
    // With no button checked, the last position is reported.
    return Positions;
}

void TMigratoryPage::SelectPosition(int position)
{
    // Out-of-range input is clamped, so 0 selects position 1 and 12 selects position 10, and
    // m_buttons is never indexed past its end.
    Position(std::clamp(position, 1, int(Positions)))->setChecked(true);
}

void TMigratoryPage::EnteringTabSheet()
{
    SelectPosition(Positions);
}
