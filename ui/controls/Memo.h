#pragma once
// A read-only multi-line text that grows at its end: lines are appended, and the last one can be replaced
// (a journal line that is completed later).
#include <string>
#include "ui/controls/NativeControl.h"

namespace vantora {

class TMemo : public TNativeControl {
public:
    TMemo(TWinControl* AParent, const TControlArgs& AArgs);
    void AppendLine(const std::wstring& ALine);
    void ReplaceLastLine(const std::wstring& ALine);
    int LineCount() const;
};

} // namespace vantora
