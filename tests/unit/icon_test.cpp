// The icon built into the program is the menu's 64 x 64 icon, pixel for
// pixel, as libpng reads the committed file.
#include <gtest/gtest.h>

#include <string>

#include "3-canvas/icon.h"
#include "tests/support/libpng_read.h"

namespace particulas {
namespace {

TEST(Icon, IsTheCommittedIcon) {
    const std::string path = std::string(PARTICULAS_SOURCE_DIR) + "/packaging/icons/hicolor/64x64/apps/particulas.png";
    const std::vector<std::uint32_t> committed = testing::libpng_rgb(path, kIconSize, kIconSize);
    ASSERT_EQ(committed.size(), static_cast<std::size_t>(kIconSize) * kIconSize) << "cannot read " << path;
    const Frame icon = program_icon();
    ASSERT_EQ(icon.width, kIconSize);
    ASSERT_EQ(icon.height, kIconSize);
    ASSERT_EQ(icon.pixels.size(), committed.size());
    int differing = 0;
    for (std::size_t n = 0; n < committed.size(); ++n) differing += palette_rgb(icon.pixels[n]) != committed[n] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels of the built-in icon differ from " << path
                            << ": run tools/make-icons, which writes both";
}

}  // namespace
}  // namespace particulas
