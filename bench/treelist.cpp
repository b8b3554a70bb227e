// The tree-list's two figures: a sorted rebuild of 5,000 process-like rows that keeps focus and expansion,
// per row; and one full paint of a 1,024 x 768 list with 14 columns.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "ui/window/Form.h"
#include "ui/lists/TreeList.h"

using namespace vantora;

namespace {

struct TRec {
    int Pid;
    int Parent;
    std::wstring Name;
};

double MillisecondsSince(std::chrono::steady_clock::time_point AStart) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - AStart).count();
}

} // namespace

int wmain() {
    constexpr int kRows = 5000;
    std::vector<TRec> recs;
    for (int v = 0; v < kRows; ++v) {
        const int local = v % 500;
        recs.push_back({(v * 7919) % 65536, local == 0 ? -1 : v - local + (local - 1) / 4,
                        L"process" + std::to_wstring(v % 97) + L".exe"});
    }

    TForm form({.ShortName = L"BenchTreeList", .Caption = L"Bench", .Width = 1100, .Height = 850});
    TTreeList list(&form, {.Align = TAlign::alClient, .Name = L"ProcTree"});
    for (int c = 0; c < 14; ++c)
        list.AddColumn(L"Column " + std::to_wstring(c), c == 0 ? 190 : 64);
    list.OnGetKey = [&](std::uint32_t v) { return static_cast<std::uint64_t>(recs[v].Pid) << 32 | v; };
    list.OnCompare = [&](int a, int b, int) {
        const int x = recs[list.Nodes().Value(a)].Pid, y = recs[list.Nodes().Value(b)].Pid;
        return (x > y) - (x < y);
    };
    list.OnGetText = [&](int n, int c) {
        const TRec& r = recs[list.Nodes().Value(n)];
        return c == 0 ? r.Name : std::to_wstring(r.Pid * (c + 1));
    };
    list.SetSort(1, 0);
    list.SetGridLines(true, true);
    RECT want{0, 0, 1024, 768};
    AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE)));
    form.SetBounds(0, 0, want.right - want.left, want.bottom - want.top);
    form.Show();

    auto rebuild = [&] {
        list.BeginRebuild();
        std::vector<int> nodeOf(recs.size(), kNoNode);
        for (size_t v = 0; v < recs.size(); ++v)
            nodeOf[v] =
                list.AddNode(recs[v].Parent < 0 ? kNoNode : nodeOf[static_cast<size_t>(recs[v].Parent)],
                             static_cast<std::uint32_t>(v));
        list.EndRebuild();
    };
    rebuild();
    list.SetExpanded(3, false);
    list.SetFocusedNode(3777);

    constexpr int kRebuilds = 20;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRebuilds; ++i)
        rebuild();
    const double rebuildMs = MillisecondsSince(start) / kRebuilds;
    if (list.Nodes().Value(list.FocusedNode()) != 3777) std::fprintf(stderr, "focus lost\n");

    // A full paint into a 1,024 x 768 bitmap, as WM_PAINT does into its buffer.
    RECT client{0, 0, 1024, 768};
    TWindowDC screen(list.Handle());
    TMemoryDC mem(CreateCompatibleDC(screen.Get()));
    TBitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    TSelectGuard sel(mem.Get(), bitmap.Get());
    list.SetFocusedNode(0);
    list.PaintBody(mem.Get(), client); // warm the font caches
    // The median of many paints: the machine is shared, and single paints pay for other programs' work.
    constexpr int kPaints = 51;
    std::vector<double> paints;
    for (int i = 0; i < kPaints; ++i) {
        start = std::chrono::steady_clock::now();
        list.PaintBody(mem.Get(), client);
        GdiFlush();
        paints.push_back(MillisecondsSince(start));
    }
    std::sort(paints.begin(), paints.end());
    const double paintMs = paints[kPaints / 2];

    std::printf("treelist.rebuild_us_per_row: %.3f\n", rebuildMs * 1000.0 / kRows);
    std::printf("treelist.paint_ms_full_window: %.2f\n", paintMs);
    form.Destroy();
    return 0;
}
