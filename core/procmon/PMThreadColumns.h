#pragma once
// The Threads page of the process monitor window: its columns, the text of a thread's cell and the order of
// two threads by a column (numbers by value, dates by date, texts case-insensitively).
#include <span>
#include <string>
#include "core/controls/ListColumnDef.h"
#include "core/process/ThreadRecord.h"
#include "core/text/LocaleFormat.h"

namespace vantora {

enum TPMThreadColumn {
    tcID,
    tcCreated,
    tcState,
    tcCPU,
    tcPriority,
    tcStartAddress,
    tcDescription,
    tcCyclesDelta,
    tcCycles,
    tcContextSwitches,
    tcDebugInfo,
    tcCount
};

std::span<const TListColumnDef> PMThreadColumns();
std::wstring PMThreadCellText(const TThreadRecord& AThread, int AColumn,
                              const TLocaleFormat& ALocale = InvariantLocale());
// Below 0 when A comes first in ascending order.
int ComparePMThreads(const TThreadRecord& A, const TThreadRecord& B, int AColumn);
// Whether the cell of AColumn can read differently for A than for B (the numbers behind it differ);
// PMThreadRowChanged: whether any cell can. A refresh repaints only the rows that changed.
bool PMThreadColumnChanged(const TThreadRecord& A, const TThreadRecord& B, int AColumn);
bool PMThreadRowChanged(const TThreadRecord& A, const TThreadRecord& B);
// The line below the list: the thread's description, else its debug info.
std::wstring PMThreadDebugLine(const TThreadRecord& AThread);

} // namespace vantora
