#pragma once
// The glow's blur, shared by the Cairo canvas and the browser's canvas so that both draw
// the same glow: the coverage of what a layer drew (inverted for an inner glow), blurred
// with three box passes per axis, times the strength and clamped, times the opacity.
#include <cstdint>
#include <vector>

namespace platform {

class GlowBlur {
public:
    // Reads coverage from the alpha bytes of a width by height block of 4-byte pixels whose
    // rows are `rowBytes` apart, alpha at byte `alphaOffset` of each pixel; beyond the block
    // there is nothing (outer glow) or everything (inner glow). Radii are device pixels.
    // Leaves the glow's opacity, 0..255, per pixel in level(). Scratch is kept between
    // calls, so a steady screen allocates nothing.
    void run(const unsigned char* pixels, int rowBytes, int alphaOffset, int width, int height, int radiusX,
             int radiusY, double strength, double opacity, bool inner);
    // Row y of the levels of the last run: at least `width` entries.
    const std::uint8_t* level(int y) const { return levels_.data() + static_cast<std::size_t>(y) * stride_; }

private:
    std::vector<std::uint16_t> blurA_;
    std::vector<std::uint16_t> blurB_;
    std::vector<std::uint16_t> rowScratch_;
    std::vector<std::uint32_t> rowTotals_;
    std::vector<std::int32_t> columnSums_;
    std::vector<std::uint8_t> levels_;
    int stride_ = 0;
};

}  // namespace platform
