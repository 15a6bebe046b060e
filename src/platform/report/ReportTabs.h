#pragma once

#include "platform/report/ReportDocument.h"

#include <array>
#include <optional>
#include <vector>

// Which sides of a tab cell carry a box line.
enum ReportBoxSide {
    BoxNone = 0,
    BoxLeft = 1,
    BoxTop = 2,
    BoxRight = 4,
    BoxBottom = 8,
    BoxAll = BoxLeft | BoxTop | BoxRight | BoxBottom
};

// One cell of a tab row: position and width in inches from the paper's left edge.
struct ReportTab
{
    double position = 0;
    double width = 0;
    ReportAlign justify = ReportAlign::Left;
    double margin = 0; // inches between the box and the text
    int boxSides = BoxNone;
    double shade = 0; // percent grey, 0 for none

    // Where the text of the cell is anchored for its justification.
    double TextAnchor() const;
};

// The tab list of the engine with its ten save slots.
class ReportTabSet
{
public:
    static constexpr int SlotCount = 10;
    static constexpr double AfterPrevious = -1; // position: directly after the previous tab

    void Clear();
    void Add(const ReportTab &tab);
    const std::vector<ReportTab> &Tabs() const { return m_tabs; }

    // The cell PrintTab fills next; none when the row is used up.
    std::optional<ReportTab> TakeNext();
    void RestartRow() { m_next = 0; }

    // Slots are numbered 1 to 10; restoring an unused slot gives an empty list.
    void Save(int slot);
    void Restore(int slot);

private:
    static int SlotIndex(int slot);

    std::vector<ReportTab> m_tabs;
    size_t m_next = 0;
    std::array<std::vector<ReportTab>, SlotCount> m_slots;
};
