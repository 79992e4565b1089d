// The program's icon: a square of its own picture (the box's left wall, the
// gas and the piston below it), the 64 x 64 one of the menu's icons in
// packaging/icons/, as a frame of colour numbers.  Built into the program,
// which reads no PNG; tools/make-icons writes both from the same picture.
#pragma once

#include "3-canvas/frame.h"

namespace particulas {

inline constexpr int kIconSize = 64;

Frame program_icon();

}  // namespace particulas
