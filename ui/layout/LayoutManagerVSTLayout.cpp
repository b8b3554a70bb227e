/*
 * Stores the column layout of a list registration under "\Layout" of the registration's target
 * section, with a default copy under "<plain>\Layout\Default". SetControl ties the object to a
 * registration whose control implements IColumnLayoutHost. Save and Restore run from the
 * registration's own SaveControl and RestoreControl, and the default is written only while none
 * exists unless forced. Read and Write take the list's current layout as a snapshot and,
 * respectively, change it or store it column by column.
 */
#include "ui/layout/LayoutManagerVSTLayout.h"
#include <cstdio>
#include "core/settings/ELayoutManager.h"
#include "ui/window/WinControl.h"

namespace vantora {

namespace {

std::wstring ColumnKey(const wchar_t* APrefix, size_t AIndex) {
    wchar_t buf[32];
    // "%3.3d" pads to three digits, so ("ColWidth", 7) gives "ColWidth007"; index 1000 would give
    // four digits.
    std::swprintf(buf, 32, L"%ls%3.3d", APrefix, static_cast<int>(AIndex));
    return buf;
}

} // namespace

void TLayoutManagerVSTLayout::SetControl(TLayoutManagerControl* AControl) {
    IColumnLayoutHost* host = AControl ? dynamic_cast<IColumnLayoutHost*>(AControl->Control()) : nullptr;
    // Throws before any member changes, so the previous registration stays attached. A nullptr
    // detaches and clears FHost.
    if (AControl && !host) throw ELayoutManager("TLayoutManagerVSTLayout: Control is not TVirtualStringTree");
    FControl = AControl;
    FHost = host;
}

std::wstring TLayoutManagerVSTLayout::DefaultSection() const {
    return LayoutSection(false) + L"\\Default";
}

void TLayoutManagerVSTLayout::Write(const std::wstring& ASection) {
    // Callers have already checked that the storage exists.
    auto storage = FControl->Storage();
    const TColumnsLayout l = FHost->ColumnsLayout();
    storage->Open(false);
    TStorageCloser close(*storage);
    // The section is cleared first, so columns removed since the last save leave no keys.
    storage->DeleteSection(ASection, false);
    for (size_t i = 0; i < l.Columns.size(); ++i) {
        storage->WriteInteger(ASection, ColumnKey(L"ColWidth", i), l.Columns[i].Width);
        storage->WriteBoolean(ASection, ColumnKey(L"ColVis", i), l.Columns[i].Visible);
        storage->WriteInteger(ASection, ColumnKey(L"ColPos", i), l.Columns[i].Position);
    }
    storage->WriteInteger(ASection, L"LineStyle", l.LineStyle);
    storage->WriteInteger(ASection, L"SortColumn", l.SortColumn);
    storage->WriteInteger(ASection, L"SortDirection", l.SortDirection);
    storage->WriteBoolean(ASection, L"HorzGridLines", l.HorzGridLines);
    storage->WriteBoolean(ASection, L"VertGridLines", l.VertGridLines);
    storage->WriteBoolean(ASection, L"FullVertGridLines", l.FullVertGridLines);
}

void TLayoutManagerVSTLayout::Read(const std::wstring& ASection) {
    auto storage = FControl->Storage();
    // Starting from the current layout makes missing keys keep their present values. Only as many
    // columns as the list has now are read, and extra stored columns are ignored.
    TColumnsLayout l = FHost->ColumnsLayout();
    storage->Open(true);
    TStorageCloser close(*storage);
    for (size_t i = 0; i < l.Columns.size(); ++i) {
        auto& c = l.Columns[i];
        c.Width = static_cast<int>(storage->ReadInteger(ASection, ColumnKey(L"ColWidth", i), c.Width));
        c.Position = static_cast<int>(storage->ReadInteger(ASection, ColumnKey(L"ColPos", i), c.Position));
        c.Visible = storage->ReadBoolean(ASection, ColumnKey(L"ColVis", i), c.Visible);
    }
    l.LineStyle = static_cast<int>(storage->ReadInteger(ASection, L"LineStyle", l.LineStyle));
    l.SortColumn = static_cast<int>(storage->ReadInteger(ASection, L"SortColumn", l.SortColumn));
    l.SortDirection = static_cast<int>(storage->ReadInteger(ASection, L"SortDirection", l.SortDirection));
    l.HorzGridLines = storage->ReadBoolean(ASection, L"HorzGridLines", l.HorzGridLines);
    l.VertGridLines = storage->ReadBoolean(ASection, L"VertGridLines", l.VertGridLines);
    l.FullVertGridLines = storage->ReadBoolean(ASection, L"FullVertGridLines", l.FullVertGridLines);
    // The list applies it without raising its column events: a restore must not set off a save.
    FHost->SetColumnsLayout(l);
}

void TLayoutManagerVSTLayout::SaveDefault(bool AForce) {
    // Without a host or storage nothing is written.
    if (!FHost || !FControl->Storage()) return;
    if (AForce || !FControl->Storage()->SectionExists(DefaultSection())) Write(DefaultSection());
}

void TLayoutManagerVSTLayout::Save() {
    if (!FHost || !FControl->Storage()) return;
    // A first save with no default yet stores the layout current at that moment as the default.
    SaveDefault(false);
    Write(LayoutSection(true));
}

void TLayoutManagerVSTLayout::Restore() {
    if (!FHost || !FControl->Storage()) return;
    // The own section is "<target>\Layout", separate from the default section below it.
    if (FControl->Storage()->SectionExists(LayoutSection(true)))
        Read(LayoutSection(true));
    else
        RestoreDefault();
}

void TLayoutManagerVSTLayout::RestoreDefault() {
    if (!FHost || !FControl->Storage()) return;
    if (FControl->Storage()->SectionExists(DefaultSection())) Read(DefaultSection());
}

} // namespace vantora
