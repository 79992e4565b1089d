#include "4-view/header.h"

namespace particulas {

void draw_header(Graphics& screen) {
    setcolor(screen, kHeaderColour);
    rectangle(screen, 0, 0, 350, 37);
    outtextxy(screen, 3, 5, kTitle);
    outtextxy(screen, 3, 15, kCreditLine1);
    outtextxy(screen, 3, 25, kCreditLine2);
    // The one element placed by the screen's size: it keeps to the lower
    // right corner whatever the mode.
    outtextxy(screen, getmaxx(screen) - 200, getmaxy(screen) - 20, kCreditNotice);
    setcolor(screen, kTextColour);
    outtextxy(screen, 0, 45, kPromptHistogram);
    outtextxy(screen, 0, 55, kPromptPiston);
    outtextxy(screen, 0, 65, kPromptExit);
}

}  // namespace particulas
