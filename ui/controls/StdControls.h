#pragma once
// The simple system controls: label, edit and drop-down list.
#include "ui/controls/NativeControl.h"

namespace vantora {

class TLabel : public TNativeControl {
public:
    TLabel(TWinControl* AParent, const TControlArgs& AArgs);
    // A label's text changes only here: the text set last is compared instead of reading the window's
    // text back (two messages, each through the common controls' subclass lookups, for labels that
    // pages set on every tick).
    void SetCaption(const std::wstring& ACaption) override { ShowText(ACaption); }
    // The same from any text, without allocating unless the text is longer than any shown before.
    void ShowText(std::wstring_view AText);
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    bool HandleCommand(WORD ACode) override;

private:
    std::wstring FCaption;
};

class TEdit : public TNativeControl {
public:
    // AExtraStyle: styles fixed at creation (ES_RIGHT, ES_READONLY); with ES_MULTILINE the lines wrap.
    TEdit(TWinControl* AParent, const TControlArgs& AArgs, DWORD AExtraStyle = 0);
    std::wstring Text() const { return Caption(); }
    void SetText(const std::wstring& AText) { SetCaption(AText); }
    void SetReadOnly(bool AReadOnly);
    std::function<void()> OnChange;
    // Adds "Text".
    void DeclareProperties(TPropertyList& AList) override;
    bool HandleCommand(WORD ACode) override;
    HBRUSH HandleCtlColor(HDC ADC) override;
};

class TComboBox : public TNativeControl {
public:
    TComboBox(TWinControl* AParent, const TControlArgs& AArgs);
    void AddItem(const std::wstring& AText);
    void ClearItems();
    int ItemCount() const;
    // -1 when nothing is selected.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    std::wstring Text() const;
    std::function<void()> OnChange;
    // Adds "ItemIndex".
    void DeclareProperties(TPropertyList& AList) override;
    bool HandleCommand(WORD ACode) override;
    HBRUSH HandleCtlColor(HDC ADC) override;
};

} // namespace vantora
