#include "display/header.h"

namespace particulas {

void draw_header(Graphics& g) {
    setcolor(g, kHeaderColour);
    rectangle(g, 0, 0, 350, 37);
    outtextxy(g, 3, 5, kTitle);
    outtextxy(g, 3, 15, kCreditLine1);
    outtextxy(g, 3, 25, kCreditLine2);
    // The one element placed by the screen's size: it keeps to the lower
    // right corner whatever the mode.
    outtextxy(g, getmaxx(g) - 200, getmaxy(g) - 20, kCreditNotice);
    setcolor(g, kTextColour);
    outtextxy(g, 0, 45, kPromptHistogram);
    outtextxy(g, 0, 55, kPromptPiston);
    outtextxy(g, 0, 65, kPromptExit);
}

}  // namespace particulas
