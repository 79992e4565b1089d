/*
 * Joins picture and panel row by row; memcpy counts bytes, so the widths are right only for
 * one-byte pixels.
 */
#include "4-view/window_frame.h"

#include <cstring>

namespace particulas {

void compose_frame(WindowFrame& frame, const Graphics& screen, const PanelCanvas& panel) {
    for (int y = 0; y < kFrameHeight; ++y) {
        std::memcpy(&frame.pixels[y][0], &screen.pixels[y][0], kScreenWidth);
        std::memcpy(&frame.pixels[y][kScreenWidth], &panel.pixels[y][0], kPanelWidth);
    }
}

}  // namespace particulas
