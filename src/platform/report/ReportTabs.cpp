/*
 * Holds the engine's current row of tab cells, a cursor to the cell PrintTab fills next, and ten
 * saved copies of rows. Save copies the row into a slot; Restore copies it back and restarts the
 * cursor.
 */
#include "platform/report/ReportTabs.h"

#include "trace/Exceptions.h"

double ReportTab::TextAnchor() const
{
    switch (justify) {
    case ReportAlign::Center:
        return position + width / 2;
    case ReportAlign::Right:
        // Right-justified text ends one margin before the cell's right edge: position 6.5, width
        // 1.25 and margin 0.03 give 7.72.
        return position + width - margin;
    case ReportAlign::Left:
        break;
    }
    return position + margin;
}

void ReportTabSet::Clear()
{
    m_tabs.clear();
    m_next = 0;
}

void ReportTabSet::Add(const ReportTab &tab)
{
    ReportTab placed = tab;
    if (placed.position == AfterPrevious)
        placed.position = m_tabs.empty() ? 0 : m_tabs.back().position + m_tabs.back().width;
    m_tabs.push_back(placed);
}

std::optional<ReportTab> ReportTabSet::TakeNext()
{
    if (m_next >= m_tabs.size())
        return std::nullopt;
    return m_tabs[m_next++];
}

int ReportTabSet::SlotIndex(int slot)
{
    if (slot < 1 || slot > SlotCount)
        throw EPelidor(QStringLiteral("Tab slot %1 does not exist (1 to %2).").arg(slot).arg(SlotCount));
    return slot - 1;
}

void ReportTabSet::Save(int slot)
{
    m_slots[size_t(SlotIndex(slot))] = m_tabs;
}

void ReportTabSet::Restore(int slot)
{
    m_tabs = m_slots[size_t(SlotIndex(slot))];
    m_next = 0;
}
