#pragma once
// A list of texts with a check box each: one column that scrolls down, or several that fill top to bottom,
// then left to right.
#include <functional>
#include <string>
#include "ui/controls/NativeControl.h"

namespace vantora {

class TCheckListBox : public TNativeControl {
public:
    TCheckListBox(TWinControl* AParent, const TControlArgs& AArgs);

    int AddItem(const std::wstring& AText, bool AChecked = false);
    void Clear();
    int Count() const;
    std::wstring Item(int AIndex) const;
    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool AChecked);
    void SetAllChecked(bool AChecked);
    int CheckedCount() const;
    // The focused and selected item, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);

    // Columns sharing the width of the list (1, the default, or more).
    int Columns() const noexcept { return FColumns; }
    void SetColumns(int AColumns);

    // After an item's check box changed, by the user or by the program.
    std::function<void(int AIndex)> OnClickCheck;

    bool HandleNotify(NMHDR& AHeader, LRESULT& AResult) override;
    void ApplyTheme() override;

protected:
    LRESULT SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    void UpdateColumnWidth();
    int FColumns = 1;
};

} // namespace vantora
