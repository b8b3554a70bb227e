#pragma once
// Horizontal alignment of a text in its box: captions, tabs and list columns alike.

namespace vantora {

enum class TTextAlign { taLeftJustify, taRightJustify, taCenter };

} // namespace vantora
