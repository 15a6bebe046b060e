#pragma once

#include <QWidget>

#include <array>

class QRadioButton;

// The "Migratory" page: a sketch of the ten-tag sheet with one radio button per tag,
// 1, 3, 5, 7, 9 down the left column and 2, 4, 6, 8, 10 down the right.
class TMigratoryPage : public QWidget
{
    Q_OBJECT
public:
    explicit TMigratoryPage(QWidget *parent = nullptr);

    static constexpr int Positions = 10;

    // The chosen position, 1 to 10.
    int SelectedPosition() const;
    void SelectPosition(int position);
    // Each entry of the page starts at the bottom right tag.
    void EnteringTabSheet();
    QRadioButton *Position(int position) const { return m_buttons.at(size_t(position - 1)); }

private:
    std::array<QRadioButton *, Positions> m_buttons {};
};

// Row 1 to 5 and column 1 or 2 of a position on the sheet.
int MigratoryTagRow(int position);
int MigratoryTagColumn(int position);
