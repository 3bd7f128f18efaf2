/*
 * Finds the drawn parts of a picture by testing its alpha tile by tile, one row of tiles at a
 * time. Neighbouring drawn tiles in a row form a run, which either lengthens a part that reached
 * the row above or starts a new one.
 */
#include "platform/render/picture_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Parts save little on pictures narrower or shorter than this many tiles.
constexpr int kFewestTiles = 4;

bool drawnOn(const unsigned char* pixels, int stride, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = pixels + std::size_t(y) * std::size_t(stride);
        for (int x = x0; x < x1; ++x) {
            std::uint32_t pixel = 0;
            // Copying into a native word puts alpha in the top byte on either byte order, without
            // needing aligned rows.
            std::memcpy(&pixel, row + std::size_t(x) * 4, 4);
            // Premultiplied: a pixel that shows anything has some alpha.
            if (pixel >> 24) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<PixelRect> drawnParts(const unsigned char* pixels, int stride, int width, int height, int tile) {
    if (!pixels || tile <= 0 || width < kFewestTiles * tile || height < kFewestTiles * tile) return {};
    const int columns = (width + tile - 1) / tile;
    std::vector<PixelRect> parts;  // finished, and those still growing downwards
    std::vector<std::size_t> growing;
    std::size_t drawnPixels = 0;
    for (int y0 = 0; y0 < height; y0 += tile) {
        const int y1 = std::min(y0 + tile, height);
        std::vector<std::size_t> next;
        for (int column = 0; column < columns;) {
            const auto drawnAt = [&](int c) {
                return drawnOn(pixels, stride, c * tile, y0, std::min((c + 1) * tile, width), y1);
            };
            if (!drawnAt(column)) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < columns && drawnAt(end)) ++end;
            const int x0 = column * tile, x1 = std::min(end * tile, width);
            drawnPixels += std::size_t(x1 - x0) * std::size_t(y1 - y0);
            // The size stands for no match, and is also the index the new part will get.
            std::size_t joined = parts.size();
            // Only parts touching the row above are candidates, so the same run after an empty row
            // starts afresh.
            for (std::size_t i : growing)
                if (parts[i].x0 == x0 && parts[i].x1 == x1) joined = i;
            if (joined == parts.size())
                parts.push_back({x0, y0, x1, y1});
            else
                parts[joined].y1 = y1;
            next.push_back(joined);
            column = end;
        }
        growing = std::move(next);
    }
    // Counts whole tiles: of 100 full tiles, 75 drawn still give parts, 76 give none.
    if (4 * drawnPixels > 3 * std::size_t(width) * std::size_t(height)) return {};
    // A wholly transparent picture also ends up empty here.
    return parts;
}

}  // namespace platform
