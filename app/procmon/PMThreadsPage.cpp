#include "app/procmon/PMThreadsPage.h"
#include <algorithm>
#include <mutex>
#include "app/procmon/PMActions.h"
#include "app/procmon/PMPageParts.h"
#include "core/process/ThreadTexts.h"
#include "core/procmon/PMThreadColumns.h"
#include "engine/SysProcMon.h"
#include "platform/base/Clipboard.h"
#include "platform/text/UserLocale.h"
#include "ui/window/Form.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

constexpr wchar_t kPMTerminateThreadQuestion[] = L"Do you really want to terminate selected thread?";

} // namespace

std::wstring TPMThreadsPage::Caption() const {
    return L"Threads (" + std::to_wstring(FThreadCount) + L")";
}

void TPMThreadsPage::Create(TPanel& ACard) {
    pActions = std::make_unique<TPanel>(
        &ACard, TControlArgs{.Height = 33, .Align = TAlign::alBottom, .Name = L"pThreadActions"});
    auto button = [this](const wchar_t* ACaption, int AX, const wchar_t* AName) {
        return std::make_unique<TButton>(
            pActions.get(),
            TControlArgs{.Caption = ACaption, .X = AX, .Y = 4, .Width = 100, .Height = 25, .Name = AName});
    };
    bTerminate = button(L"Terminate", 4, L"bTerminateThread");
    bSuspend = button(L"Suspend", 108, L"bSuspendThread");
    bResume = button(L"Resume", 212, L"bResumeThread");
    bCopy = button(L"Copy debug info", 316, L"bCopyDebugInfo");
    bTerminate->OnClick = [this] { TerminateThreadClick(); };
    bSuspend->OnClick = [this] { SuspendThreadClick(true); };
    bResume->OnClick = [this] { SuspendThreadClick(false); };
    bCopy->OnClick = [this] { CopyDebugInfoClick(); };
    eDebug = std::make_unique<TEdit>(
        &ACard, TControlArgs{.Height = 22, .Align = TAlign::alBottom, .Name = L"eThreadDebug"});
    eDebug->SetReadOnly(true);
    eDebug->SetHint(L"Thread Debug info");
    eDebug->SetVisible(false);
    ThreadList =
        std::make_unique<TTreeList>(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"ThreadList"});
    ThreadList->AddColumns(PMThreadColumns());
    ThreadList->ShowTreeLines = false;
    ThreadList->ShowButtons = false;
    ThreadList->SetSort(tcID, 0);
    ThreadList->OnGetText = [this](int ANode, int AColumn) {
        const std::uint32_t i = ThreadList->Nodes().Value(ANode);
        return i < FThreads.size() ? PMThreadCellText(FThreads[i], AColumn, UserLocale()) : std::wstring();
    };
    ThreadList->OnCompare = [this](int A, int B, int AColumn) {
        const std::uint32_t a = ThreadList->Nodes().Value(A), b = ThreadList->Nodes().Value(B);
        if (a >= FThreads.size() || b >= FThreads.size()) return 0;
        return ComparePMThreads(FThreads[a], FThreads[b], AColumn);
    };
    // A rebuild finds the focused thread again by its id.
    ThreadList->OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        return AValue < FThreads.size() ? FThreads[AValue].ID : 0;
    };
    ThreadList->OnFocusChanged = [this](int) { FocusChanged(); };
    FocusChanged();
}

const TThreadRecord* TPMThreadsPage::FocusedThread() const {
    const int node = ThreadList ? ThreadList->FocusedNode() : kNoNode;
    if (node == kNoNode) return nullptr;
    const std::uint32_t i = ThreadList->Nodes().Value(node);
    return i < FThreads.size() ? &FThreads[i] : nullptr;
}

void TPMThreadsPage::Refresh(const TProcessRecord& ARecord, bool AShown) {
    FPID = ARecord.PID;
    FThreadCount = ARecord.ThreadCount;
    if (AShown) RefreshThreadList(ARecord);
}

void TPMThreadsPage::Shown(const TProcessRecord& ARecord) {
    RefreshThreadList(ARecord);
    if (ThreadList && IsWindowVisible(ThreadList->Handle())) ThreadList->SetFocus();
}

void TPMThreadsPage::RefreshThreadList(const TProcessRecord& ARecord) {
    if (!ARecord.ThreadList || !FContext.ProcMon || !ThreadList) return;
    // A process that names its threads keeps their texts in this file; the monitor only reads it.
    FContext.ProcMon->LoadThreadTexts(ARecord.PID,
                                      ThreadDescFileName(ARecord.ImageName, ARecord.SessionID, ARecord.PID));
    {
        // The list is the engine's, changed by its passes: copied under its lock, into the buffers of the
        // copy before last.
        std::lock_guard lock(FContext.ProcMon->InternalLock());
        FNewThreads = *ARecord.ThreadList;
    }
    if (!UpdateChangedRows()) {
        std::swap(FThreads, FNewThreads);
        ThreadList->BeginRebuild();
        for (std::size_t i = 0; i < FThreads.size(); ++i)
            ThreadList->AddNode(kNoNode, static_cast<std::uint32_t>(i));
        ThreadList->EndRebuild();
    }
    FocusChanged();
}

bool TPMThreadsPage::UpdateChangedRows() {
    // The same threads in the same order: the nodes stay, and only the rows whose cells changed repaint
    // (most threads of a process wait and change nothing from one second to the next).
    const std::size_t count = FNewThreads.size();
    if (count != FThreads.size() || static_cast<std::size_t>(ThreadList->Nodes().Count()) != count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (FThreads[i].ID != FNewThreads[i].ID) return false;
    const int sortColumn = ThreadList->SortColumn();
    bool resort = false;
    FChangedRows.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!PMThreadRowChanged(FThreads[i], FNewThreads[i])) continue;
        FChangedRows[i] = true;
        resort =
            resort || (sortColumn >= 0 && PMThreadColumnChanged(FThreads[i], FNewThreads[i], sortColumn));
    }
    std::swap(FThreads, FNewThreads);
    if (resort) {
        ThreadList->Sort();
        return true;
    }
    // The rows in view; those scrolled out paint their new texts when they come into view.
    const TTreeNodes& nodes = ThreadList->Nodes();
    const int last = std::min(nodes.TopRow() + nodes.PageRows() + 1, static_cast<int>(count));
    for (int row = nodes.TopRow(); row < last; ++row) {
        const int node = nodes.NodeAt(row);
        if (node == kNoNode) break;
        if (const std::uint32_t i = nodes.Value(node); i < count && FChangedRows[i])
            ThreadList->InvalidateNode(node);
    }
    return true;
}

void TPMThreadsPage::FocusChanged() {
    if (!ThreadList) return;
    const TThreadRecord* t = FocusedThread();
    // Set only on a change: every refresh comes through here, and each change is a call to the system.
    const int enabled = t && !FEnded;
    if (enabled != FActionsEnabled) {
        FActionsEnabled = enabled;
        for (TButton* b : {bTerminate.get(), bSuspend.get(), bResume.get(), bCopy.get()})
            b->SetEnabled(enabled);
    }
    std::wstring line = t ? PMThreadDebugLine(*t) : std::wstring();
    if (line != FDebugLine) {
        FDebugLine = std::move(line);
        eDebug->SetText(FDebugLine);
        eDebug->SetVisible(!FDebugLine.empty());
    }
}

void TPMThreadsPage::ProcessEnded() {
    FEnded = true;
    FocusChanged();
}

void TPMThreadsPage::TerminateThreadClick() {
    const TThreadRecord* t = FocusedThread();
    if (!t) return;
    const DWORD tid = t->ID;
    if (!ConfirmBox(kPMTerminateThreadQuestion)) return;
    TPMHourglass wait; // while a thread action runs
    // A failed open or termination is not reported: the next refresh shows what happened.
    if (TKernelHandle thread = OpenProcessThread(FPID, tid, THREAD_TERMINATE))
        TerminateThread(thread.Get(), 0);
}

void TPMThreadsPage::SuspendThreadClick(bool ASuspend) {
    const TThreadRecord* t = FocusedThread();
    if (!t) return;
    TPMHourglass wait; // while a thread action runs
    if (TKernelHandle thread = OpenProcessThread(FPID, t->ID, THREAD_SUSPEND_RESUME)) {
        if (ASuspend)
            SuspendThread(thread.Get());
        else
            ResumeThread(thread.Get());
    }
}

void TPMThreadsPage::CopyDebugInfoClick() {
    if (const TThreadRecord* t = FocusedThread())
        CopyTextToClipboard(FContext.Window ? FContext.Window->Handle() : nullptr, t->Text);
}

} // namespace vantora
