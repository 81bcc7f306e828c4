/*
 * Checks the sizes of the button and trash pictures, their transparent bottom-left corner, and
 * that no two button pictures are equal. Each index below kButtonPictureCount is cast to
 * ButtonPicture, so the enum's values must run from 0 without gaps.
 */
#include "artwork/ButtonArt.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(ButtonArt, PicturesHaveTheirSizesTransparentCornerAndDiffer) {
    std::vector<Image> seen;
    for (int i = 0; i < kButtonPictureCount; ++i) {
        const Image image = ButtonImage(static_cast<ButtonPicture>(i));
        EXPECT_EQ(image.Width(), 16);
        EXPECT_EQ(image.Height(), 16);
        EXPECT_EQ(image.Pixel(0, 15), kTransparentKey) << i;
        for (const Image& other : seen)
            EXPECT_NE(image, other) << i;
        seen.push_back(image);
    }
    const Image trash = TrashImage();
    EXPECT_EQ(trash.Width(), 33);
    EXPECT_EQ(trash.Height(), 33);
    EXPECT_EQ(trash.Pixel(0, 32), kTransparentKey);
}

} // namespace
} // namespace orvanel
