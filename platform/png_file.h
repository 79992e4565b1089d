// The screen picture as a PNG file: 640 x 480, indexed, with the 16 VGA
// colours as its palette.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace particulas {

// Writes `screen`'s picture to `path`, replacing any file there.  On failure
// returns false and, when `why` is not null, puts the reason in *why.
bool write_png(const Graphics& screen, const std::string& path, std::string* why);

}  // namespace particulas
