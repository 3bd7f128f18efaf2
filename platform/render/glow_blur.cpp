#include "platform/render/glow_blur.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform {
namespace {

constexpr int kBlurPasses = 3;

// Three box passes whose radii add up to the requested reach approximate a Gaussian.
std::array<int, kBlurPasses> passRadii(int radius) {
    std::array<int, kBlurPasses> radii{};
    for (int i = 0; i < kBlurPasses; ++i) radii[i] = radius / kBlurPasses + (i < radius % kBlurPasses ? 1 : 0);
    return radii;
}

// The window sum times 1/count in float stays below 65535.5, so truncation never overflows.
inline uint16_t average(int32_t sum, float inverseCount) {
    return static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(sum) * inverseCount + 0.5f));
}

// Column passes run over whole groups of this many columns: a fixed-length inner loop
// is one the compiler turns into vector code at -O2.
constexpr int kLanes = 16;

// Coverage as 16-bit fractions, so a strong glow's faint tail does not band. Rows are
// `stride` apart, stride a multiple of kLanes; columns past `width` are slack.
struct CoveragePlane {
    uint16_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
    uint16_t* row(int y) const { return data + static_cast<size_t>(y) * stride; }
};

inline void windowStep(const uint32_t* __restrict ahead, const uint32_t* __restrict behind, uint16_t* __restrict out,
                       float inverseCount) {
    for (int k = 0; k < kLanes; ++k) out[k] = average(static_cast<int32_t>(ahead[k] - behind[k]), inverseCount);
}

// One horizontal box pass; samples beyond the row's ends read as `edge`. Each window sum
// is a difference of running totals (unsigned, so wrapping is harmless), which leaves only
// the totals themselves serial.
void boxBlurRows(const CoveragePlane& src, const CoveragePlane& dst, int radius, uint16_t edge,
                 std::vector<uint32_t>& totals) {
    const float inverseCount = 1.0f / static_cast<float>(2 * radius + 1);
    const int window = 2 * radius + 1, samples = src.stride + window;
    totals.resize(static_cast<size_t>(samples) + 1);
    uint32_t* total = totals.data();
    for (int y = 0; y < src.height; ++y) {
        const uint16_t* in = src.row(y);
        uint32_t running = 0;
        int i = 0;
        total[i++] = 0;
        for (int k = 0; k < radius; ++k) total[i++] = running += edge;
        for (int x = 0; x < src.width; ++x) total[i++] = running += in[x];
        while (i <= samples) total[i++] = running += edge;
        uint16_t* out = dst.row(y);
        for (int x = 0; x < src.stride; x += kLanes) windowStep(total + x + window, total + x, out + x, inverseCount);
    }
}

inline void columnStep(const uint16_t* __restrict entering, const uint16_t* __restrict leaving,
                       int32_t* __restrict sums, uint16_t* __restrict out, float inverseCount) {
    for (int k = 0; k < kLanes; ++k) {
        out[k] = average(sums[k], inverseCount);
        sums[k] += entering[k] - leaving[k];
    }
}

// One vertical box pass, row by row over running column sums so memory is read in order.
void boxBlurColumns(const CoveragePlane& src, const CoveragePlane& dst, int radius, uint16_t edge,
                    std::vector<uint16_t>& edgeRow, std::vector<int32_t>& sums) {
    const float inverseCount = 1.0f / static_cast<float>(2 * radius + 1);
    const int stride = src.stride, height = src.height;
    edgeRow.assign(static_cast<size_t>(stride), edge);
    auto row = [&](int y) -> const uint16_t* { return (y >= 0 && y < height) ? src.row(y) : edgeRow.data(); };
    sums.assign(static_cast<size_t>(stride), 0);
    for (int k = -radius; k <= radius; ++k) {
        const uint16_t* r = row(k);
        for (int x = 0; x < stride; ++x) sums[x] += r[x];
    }
    for (int y = 0; y < height; ++y) {
        const uint16_t* entering = row(y + radius + 1);
        const uint16_t* leaving = row(y - radius);
        uint16_t* out = dst.row(y);
        for (int x = 0; x < stride; x += kLanes) {
            columnStep(entering + x, leaving + x, sums.data() + x, out + x, inverseCount);
        }
    }
}


inline void glowStep(const uint16_t* __restrict blurred, uint8_t* __restrict glow, float gain, float ceiling) {
    for (int k = 0; k < kLanes; ++k) {
        const float level = std::min(static_cast<float>(blurred[k]) * gain, ceiling);
        glow[k] = static_cast<uint8_t>(static_cast<int32_t>(level + 0.5f));
    }
}

}  // namespace

void GlowBlur::run(const unsigned char* pixels, int rowBytes, int alphaOffset, int width, int height, int radiusX,
                   int radiusY, double strength, double opacity, bool inner) {
    const int w = std::max(width, 0), h = std::max(height, 0);
    const int stride = (w + kLanes - 1) / kLanes * kLanes;
    const size_t count = static_cast<size_t>(stride) * static_cast<size_t>(h);
    if (blurA_.size() < count) {
        blurA_.resize(count);
        blurB_.resize(count);
    }
    if (levels_.size() < count) levels_.resize(count);
    stride_ = stride;
    CoveragePlane src{blurA_.data(), w, h, stride}, dst{blurB_.data(), w, h, stride};

    // Beyond the block nothing was drawn: empty for an outer glow, full for the inverted mask.
    const uint16_t edge = inner ? 65535 : 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * rowBytes + alphaOffset;
        uint16_t* out = src.row(y);
        for (int x = 0; x < w; ++x) {
            const uint16_t coverage = static_cast<uint16_t>(row[static_cast<size_t>(x) * 4] * 257);
            out[x] = inner ? static_cast<uint16_t>(65535 - coverage) : coverage;
        }
        std::fill(out + w, out + stride, edge);
    }

    for (int r : passRadii(radiusX)) {
        if (r == 0) continue;
        boxBlurRows(src, dst, r, edge, rowTotals_);
        std::swap(src, dst);
    }
    for (int r : passRadii(radiusY)) {
        if (r == 0) continue;
        boxBlurColumns(src, dst, r, edge, rowScratch_, columnSums_);
        std::swap(src, dst);
    }

    // Coverage times strength, clamped to full, times the glow's opacity, as 0..255.
    const float gain = static_cast<float>(std::min(strength, 1e6) * opacity * 255.0 / 65535.0),
                ceiling = static_cast<float>(opacity * 255.0);
    for (int y = 0; y < h; ++y) {
        const uint16_t* blurred = src.row(y);
        uint8_t* out = levels_.data() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < stride; x += kLanes) glowStep(blurred + x, out + x, gain, ceiling);
    }
}

}  // namespace platform
