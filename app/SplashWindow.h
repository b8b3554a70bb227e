#pragma once
// The start-up splash: borderless, always on top, partly transparent, until the start-up section ends.
#include "ui/Form.h"
#include "ui/StdControls.h"

namespace vantora {

class Twnd_kq_Splash : public TForm {
public:
    Twnd_kq_Splash();
    TLabel lWait;
    TLabel lProduct;
};

} // namespace vantora
