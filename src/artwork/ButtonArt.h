#pragma once
// The editors' button pictures and the patterns editor's trash. The bottom-left pixel of each
// picture is its transparent colour.

#include "artwork/Image.h"

namespace orvanel {

// Order of the editors' shared image list.
enum class ButtonPicture { New = 0, Delete = 1, Validate = 2, Close = 3, Duplicate = 4 };
inline constexpr int kButtonPictureCount = 5;
inline constexpr int kButtonPictureSize = 16;
inline constexpr int kTrashPictureSize = 33;

// The colour that stands for "transparent" in these pictures.
inline constexpr Rgb kTransparentKey{255, 0, 255};

Image ButtonImage(ButtonPicture picture); // 16 x 16
Image TrashImage();                       // 33 x 33

} // namespace orvanel
