#pragma once
// The arithmetic of the ring dial: its range rules, the angle of a value, the colour of the done sector, the
// text, and where the dial sits in the control.
#include <string>
#include "core/controls/ColorRef.h"
#include "core/controls/DockLayout.h"

namespace vantora {

enum class TProgressAlign { paCenter, paLeftOrTop, paRightOrBottom };
enum class TGradientMode { gmNone, gmPosition, gmAngle };

// The maximum kept above the minimum: a value not above AMin becomes AMin + 1.
int WheelMax(int AMin, int AMax);
// The position kept within [AMin, AMax].
int ClampWheelPosition(int AMin, int AMax, int APosition);
// The inner disc's size kept within 0..99 percent.
int ClampWheelInnerSize(int AInnerSize);

// Degrees clockwise from the top: (AValue - AMin) / (AMax - AMin) x 360 plus AStartAngle.
double WheelAngle(int AValue, int AMin, int AMax, int AStartAngle);
// The share of the range done, 0..1.
double WheelFraction(int APosition, int AMin, int AMax);
// The colour of the done sector: ADoneMax, or with gmPosition the per-channel interpolation between
// ADoneMin and ADoneMax by the share done.
TColorRef WheelDoneColor(TGradientMode AMode, TColorRef ADoneMin, TColorRef ADoneMax, int APosition, int AMin,
                         int AMax);
// "(APosition - AMin) x 100 div (AMax - AMin)%".
std::wstring WheelText(int APosition, int AMin, int AMax);
// The largest square in a client area AWidth x AHeight, centred, at the top-left or at the bottom-right.
TRectI WheelDialRect(int AWidth, int AHeight, TProgressAlign AAlign);
// How far the text is moved up: AInnerSize x AClientHeight / 6000 pixels.
int WheelTextShift(int AInnerSize, int AClientHeight);

} // namespace vantora
