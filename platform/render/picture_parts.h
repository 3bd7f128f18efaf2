#pragma once
// Where a kept picture holds anything. A clip's picture spans the bounds of all its shapes,
// so a frame of four strips round a close-up makes a picture as large as the screen that
// is mostly transparent; kept as the parts that are drawn on, it costs only their pixels.
#include <vector>

#include "platform/render/window_mapping.h"

namespace platform {

// Rectangles of whole tiles of `tile` pixels (those on the right and bottom edges cut to the
// picture) that together hold every pixel of the picture that is not fully transparent.
// Each row's runs of tiles drawn on are joined with the same run in the rows below. Empty
// when the picture is too small, or too full, for parts to save a quarter of its pixels.
// `pixels` are 32-bit premultiplied ARGB in native byte order, `stride` bytes a row.
std::vector<PixelRect> drawnParts(const unsigned char* pixels, int stride, int width, int height, int tile = 64);

}  // namespace platform
