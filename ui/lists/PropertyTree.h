#pragma once
// The two-column property tree of the System page and the detail windows ("Property", "Value"): rows with
// an id, a caption, a value, a section or item kind, colours, bold, expanded, an image and a bar flag. Rows
// are addressed by id; a section shows its value only while it is collapsed; a double click copies the
// focused row's value to the clipboard.
#include <string>
#include <unordered_map>
#include <vector>
#include "ui/lists/TreeList.h"

namespace vantora {

struct TPropertyRow {
    int Id = -1; // rows added with -1 are drawn bold and cannot be addressed
    std::wstring Caption;
    std::wstring Value;
    bool Section = false;
    COLORREF CaptionColor = CLR_INVALID;
    COLORREF ValueColor = CLR_INVALID;
    bool Bold = false;
    bool Expanded = true;
    int ImageIndex = -1;
    // The value is "positives/total", drawn as a bar.
    bool Bar = false;
};

class TPropertyTree : public TTreeList {
public:
    TPropertyTree(TWinControl* AParent, const TControlArgs& AArgs, int ACaptionWidth = 150,
                  int AValueWidth = 193);

    // Adds a row under the row with id AParentId (-1: at the top level); returns its node.
    int AddRow(const TPropertyRow& ARow, int AParentId = -1);
    int AddSection(int AId, const std::wstring& ACaption) {
        return AddRow({.Id = AId, .Caption = ACaption, .Section = true});
    }
    int AddItem(int AParentId, int AId, const std::wstring& ACaption, const std::wstring& AValue = {}) {
        return AddRow({.Id = AId, .Caption = ACaption, .Value = AValue}, AParentId);
    }
    void ClearRows();
    // By id; false when there is no such row.
    bool SetValue(int AId, const std::wstring& AValue);
    bool SetRowHidden(int AId, bool AHidden);
    const TPropertyRow* RowById(int AId) const;
    TPropertyRow* RowById(int AId);
    int NodeById(int AId) const;
    // The text of the value column as painted (empty for an expanded section and for a bar row).
    std::wstring CellText(int ANode, int AColumn) const;

private:
    void PaintBar(HDC ADC, const TPropertyRow& ARow, const RECT& ACell);
    std::vector<TPropertyRow> FRows; // by node
    std::unordered_map<int, int> FNodeById;
};

} // namespace vantora
