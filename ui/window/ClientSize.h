#pragma once
// Sizing a window by its client area, as dialogs are designed.
#include <windows.h>

namespace vantora {

class TForm;

// Resizes the form so that its client area is AWidth x AHeight design pixels at the form's DPI.
void SetClientSize(TForm& AForm, int AWidth, int AHeight);

} // namespace vantora
