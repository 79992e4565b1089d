// What the window shows with the panel: the picture, and the panel right of
// it at the same scale, as one frame.  The picture's pixels are copied as
// they are; nothing is drawn over them.
//
// Composed by the run (6-run/run.h) for the window while the panel is
// shown, and for --screenshot-window.
#pragma once

#include "4-view/panel.h"
#include "3-canvas/graphics.h"

namespace particulas {

inline constexpr int kFrameWidth = kScreenWidth + kPanelWidth;
inline constexpr int kFrameHeight = kScreenHeight;
static_assert(kPanelHeight == kScreenHeight, "the panel is as tall as the picture");
using WindowFrame = Canvas<kFrameWidth, kFrameHeight>;

// Columns 0-639 of `frame` become the picture `screen`, the rest the panel.
void compose_frame(WindowFrame& frame, const Graphics& screen, const PanelCanvas& panel);

}  // namespace particulas
