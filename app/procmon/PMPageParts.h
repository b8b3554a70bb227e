#pragma once
// What the detail pages of the process monitor window share: the list of record copies behind a tree-list,
// the hourglass while a list is rebuilt, the copy of an engine list taken under the engine lock, and the
// process handle an action opens for itself (OpenRecordedProcess: by id, with the creation time checked).
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include "core/process/ProcessRecord.h"
#include "engine/ProcessActions.h"
#include "engine/SysProcMon.h"
#include "platform/base/UniqueHandle.h"
#include "ui/lists/TreeList.h"

namespace vantora {

// Shows the hourglass cursor for its lifetime.
class TPMHourglass {
public:
    TPMHourglass() : FOld(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~TPMHourglass() { SetCursor(FOld); }
    TPMHourglass(const TPMHourglass&) = delete;
    TPMHourglass& operator=(const TPMHourglass&) = delete;

private:
    HCURSOR FOld;
};

// The page's own copies of the records its list shows; each node holds the index of its record.
template <typename TRecord> class TPMRecordList {
public:
    std::vector<TRecord> Items;

    const TRecord* RecordOf(const TTreeList& ATree, int ANode) const {
        if (ANode == kNoNode || ANode >= ATree.Nodes().Count()) return nullptr;
        const std::uint32_t index = ATree.Nodes().Value(ANode);
        return index < Items.size() ? &Items[index] : nullptr;
    }
    // Whether the list shows AItems already, one node each (a refresh that brings nothing new then leaves
    // the list alone: no rebuild, no repaint).
    bool Shows(const TTreeList& ATree, const std::vector<TRecord>& AItems) const {
        return AItems == Items && static_cast<std::size_t>(ATree.Nodes().Count()) == Items.size();
    }
    // Rebuilds the nodes from AItems, one per record that passes AShow; the list keeps its focus (by the
    // tree's key), sort order and scroll offset.
    void Show(TTreeList& ATree, std::vector<TRecord> AItems,
              const std::function<bool(const TRecord&)>& AShow = {}) {
        Items = std::move(AItems);
        ATree.BeginRebuild();
        for (std::size_t i = 0; i < Items.size(); ++i)
            if (!AShow || AShow(Items[i])) ATree.AddNode(kNoNode, static_cast<std::uint32_t>(i));
        ATree.EndRebuild();
    }
};

// A copy of one of the engine's lists of a record. The record shares its lists with the engine, which
// changes them in its passes: the copy is taken under the engine lock (without a monitor, as it stands).
// Nothing when the record has no such list.
template <typename TList>
std::optional<TList> CopyEngineList(const TSysProcMonThread* AMonitor, const std::shared_ptr<TList>& AList) {
    if (!AList) return std::nullopt;
    if (!AMonitor) return *AList;
    std::lock_guard lock(AMonitor->InternalLock());
    return *AList;
}

// A list of rows without branches: no tree lines, no expand buttons.
inline void MakeFlatList(TTreeList& AList) {
    AList.ShowTreeLines = false;
    AList.ShowButtons = false;
}

} // namespace vantora
