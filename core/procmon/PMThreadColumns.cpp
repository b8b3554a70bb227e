/*
 * Describes the Threads list of the process monitor: a column table in TPMThreadColumn order, the
 * shown text of each cell, whether a cell's values differ between two snapshots of a thread, and
 * the sort order by a column. The cell, change and compare functions switch on the same column
 * numbers, so a new column needs a table entry and a case in all three. An unknown column gives an
 * empty cell, no change and equal order.
 */
#include "core/procmon/PMThreadColumns.h"
#include <cmath>
#include "core/performance/PerformanceFigures.h"
#include "core/procmon/PMTexts.h"
#include "core/text/CaseFold.h"
#include "core/text/Format.h"

namespace vantora {

namespace {

// Entries must stay in TPMThreadColumn order in exactly tcCount slots, because callers of
// PMThreadColumns index this table by column number.
constexpr TListColumnDef kPMThreadColumns[tcCount] = {
    {L"ID", TTextAlign::taRightJustify, 60, 20, true},
    {L"Created", TTextAlign::taLeftJustify, 130, 20, true},
    {L"State", TTextAlign::taLeftJustify, 130, 20, true},
    {L"CPU", TTextAlign::taRightJustify, 50, 20, true},
    {L"Priority", TTextAlign::taRightJustify, 60, 20, true},
    {L"Start address", TTextAlign::taLeftJustify, 220, 20, true},
    {L"Description", TTextAlign::taLeftJustify, 120, 20, true},
    {L"Cycles delta", TTextAlign::taRightJustify, 100, 20, true},
    {L"Cycles", TTextAlign::taRightJustify, 110, 20, true},
    {L"Context switches", TTextAlign::taRightJustify, 100, 20, true},
    {L"Debug info", TTextAlign::taLeftJustify, 200, 20, true},
};

template <typename T> int PMThreadOrder(T A, T B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

} // namespace

std::span<const TListColumnDef> PMThreadColumns() {
    return kPMThreadColumns;
}

std::wstring PMThreadCellText(const TThreadRecord& T, int AColumn, const TLocaleFormat& ALocale) {
    switch (AColumn) {
    case tcID:
        return std::to_wstring(T.ID);
    case tcCreated:
        // A CreateTime of 0 leaves Created blank.
        return T.CreateTime == 0 ? std::wstring() : FormatLocaleDateTime(T.CreateTime, ALocale);
    case tcState:
        return ThreadStateText(T.State, T.WaitReason);
    case tcCPU:
        // CPU usage and, below, the cycles delta at or under 0.01 show nothing; Priority reads
        // current over base, as in "8 / 8".
        return T.CPUUsage > 0.01 ? FormatFixed2(T.CPUUsage, ALocale) : std::wstring();
    case tcPriority:
        return std::to_wstring(T.Priority) + L" / " + std::to_wstring(T.BasePriority);
    case tcStartAddress:
        return T.StartAddressString;
    case tcDescription:
        return T.Description;
    case tcCyclesDelta:
        return T.Cycles.Delta > 0.01 ? FormatGroupedInteger(T.Cycles.Delta, ALocale) : std::wstring();
    case tcCycles:
        return FormatGroupedInteger(T.Cycles.Value, ALocale);
    case tcContextSwitches:
        return FormatGroupedInteger(T.ContextSwitchCount, ALocale);
    case tcDebugInfo:
        return T.Text;
    default:
        return {};
    }
}

// Raw values are compared, not the shown text, so CPU going from 0.004 to 0.008 counts as a change
// although both cells are blank; State and Priority each compare both of their fields.
bool PMThreadColumnChanged(const TThreadRecord& A, const TThreadRecord& B, int AColumn) {
    switch (AColumn) {
    case tcID:
        return A.ID != B.ID;
    case tcCreated:
        return A.CreateTime != B.CreateTime;
    case tcState:
        return A.State != B.State || A.WaitReason != B.WaitReason;
    case tcCPU:
        return A.CPUUsage != B.CPUUsage;
    case tcPriority:
        return A.Priority != B.Priority || A.BasePriority != B.BasePriority;
    case tcStartAddress:
        return A.StartAddressString != B.StartAddressString;
    case tcDescription:
        return A.Description != B.Description;
    case tcCyclesDelta:
        return A.Cycles.Delta != B.Cycles.Delta;
    case tcCycles:
        return A.Cycles.Value != B.Cycles.Value;
    case tcContextSwitches:
        return A.ContextSwitchCount != B.ContextSwitchCount;
    case tcDebugInfo:
        return A.Text != B.Text;
    default:
        return false;
    }
}

bool PMThreadRowChanged(const TThreadRecord& A, const TThreadRecord& B) {
    // Returns as soon as any column from 0 to tcCount - 1 differs.
    for (int column = 0; column < tcCount; ++column)
        if (PMThreadColumnChanged(A, B, column)) return true;
    return false;
}

// State orders by State alone and Priority by current priority alone, so rows that differ only in
// wait reason or base priority compare equal.
int ComparePMThreads(const TThreadRecord& A, const TThreadRecord& B, int AColumn) {
    switch (AColumn) {
    case tcID:
        return PMThreadOrder(A.ID, B.ID);
    case tcCreated:
        return PMThreadOrder(A.CreateTime, B.CreateTime);
    case tcState:
        return PMThreadOrder(A.State, B.State);
    case tcCPU:
        return PMThreadOrder(A.CPUUsage, B.CPUUsage);
    case tcPriority:
        return PMThreadOrder(A.Priority, B.Priority);
    case tcStartAddress:
        return CompareTextNoCase(A.StartAddressString, B.StartAddressString);
    case tcDescription:
        return CompareTextNoCase(A.Description, B.Description);
    case tcCyclesDelta:
        return PMThreadOrder(A.Cycles.Delta, B.Cycles.Delta);
    case tcCycles:
        return PMThreadOrder(A.Cycles.Value, B.Cycles.Value);
    case tcContextSwitches:
        return PMThreadOrder(A.ContextSwitchCount, B.ContextSwitchCount);
    case tcDebugInfo:
        return CompareTextNoCase(A.Text, B.Text);
    default:
        return 0;
    }
}

std::wstring PMThreadDebugLine(const TThreadRecord& AThread) {
    // The debug text is used only when the description is empty.
    return AThread.Description.empty() ? AThread.Text : AThread.Description;
}

} // namespace vantora
