#pragma once
// The start-up splash: borderless, always on top, partly transparent, until the start-up section ends.
#include "ui/window/Form.h"
#include "ui/controls/StdControls.h"

namespace vantora {

class ILayoutManagerStorage;

class Twnd_kq_Splash : public TForm {
public:
    // Centred on monitor AMonitor (an index into the monitor list; the primary monitor when out of range).
    explicit Twnd_kq_Splash(int AMonitor = -1);
    TLabel lWait;
    TLabel lProduct;
};

// The monitor the main window was last shown on, from its saved layout: the "Monitor" of its plain section
// names the monitor whose screen configuration holds its last "Pos" and "Size"; the monitor holding that
// rectangle is the answer. The primary monitor without saved values.
int SavedMainWindowMonitor(ILayoutManagerStorage& AStorage);

} // namespace vantora
