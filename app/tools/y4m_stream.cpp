/*
 * Converts 32-bit pixels to planar video and writes it to a C stream. A new picture fills the
 * plane buffer in one pass, then goes out through put(), which sends the header ahead of the first
 * frame. A repeat skips the conversion and sends the buffer as the last picture left it. The first
 * failed write is remembered and ends all output, since a reader could not find its place after a
 * partial frame.
 */
#include "app/tools/y4m_stream.h"

#include <cstring>
#include <string>

namespace app {
namespace {

// The integer BT.601 studio-range conversion: Y from 16 to 235, Cb and Cr about 128.
unsigned char lumaOf(int r, int g, int b) { return (unsigned char)(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
// The weights of each chroma sum to zero, so any grey gives exactly 128. Negative sums need a
// shift that rounds down: yellow (255, 255, 0) gives -28432 >> 8 = -112, so Cb is 16.
unsigned char blueOf(int r, int g, int b) { return (unsigned char)(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128); }
unsigned char redOf(int r, int g, int b) { return (unsigned char)(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128); }

struct Rgb {
    int r, g, b;
};

Rgb rgbAt(const unsigned char* pixels, int stride, int x, int y) {
    std::uint32_t argb;
    // Copied, as a row's bytes need not be aligned for a 32-bit read.
    std::memcpy(&argb, pixels + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4, 4);
    return {int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff)};
}

}  // namespace

Y4mStream::Y4mStream(std::FILE* out, int width, int height, int frameRate)
    : out_(out), width_(width), height_(height), frameRate_(frameRate) {
    // Halves round up so that odd edges keep their chroma: 5 by 3 pixels take 15 + 2 * (3 * 2) =
    // 27 bytes.
    const std::size_t chroma = std::size_t((width + 1) / 2) * std::size_t((height + 1) / 2);
    planes_.resize(std::size_t(width) * std::size_t(height) + 2 * chroma);
}

bool Y4mStream::write(const unsigned char* pixels, int stride) {
    const int chromaWidth = (width_ + 1) / 2, chromaHeight = (height_ + 1) / 2;
    unsigned char* luma = planes_.data();
    unsigned char* cb = luma + std::size_t(width_) * std::size_t(height_);
    unsigned char* cr = cb + std::size_t(chromaWidth) * std::size_t(chromaHeight);
    // Two rows at a time, each pixel read once: its luma, and its share of its block's chroma.
    for (int row = 0; row < chromaHeight; ++row) {
        const int y0 = 2 * row, y1 = y0 + 1 < height_ ? y0 + 1 : y0;  // an odd last row counts twice
        unsigned char* top = luma + std::size_t(y0) * std::size_t(width_);
        unsigned char* bottom = luma + std::size_t(y1) * std::size_t(width_);
        for (int col = 0; col < chromaWidth; ++col) {
            const int x0 = 2 * col, x1 = x0 + 1 < width_ ? x0 + 1 : x0;  // and so does a column
            const Rgb a = rgbAt(pixels, stride, x0, y0), b = rgbAt(pixels, stride, x1, y0),
                      c = rgbAt(pixels, stride, x0, y1), d = rgbAt(pixels, stride, x1, y1);
            // At an odd edge two of these writes hit the same byte with the same value, so none
            // leaves the plane.
            top[x0] = lumaOf(a.r, a.g, a.b);
            top[x1] = lumaOf(b.r, b.g, b.b);
            bottom[x0] = lumaOf(c.r, c.g, c.b);
            bottom[x1] = lumaOf(d.r, d.g, d.b);
            // Adding 2 rounds to nearest: 1, 2, 2, 2 average to 2, not 1.
            const int r = (a.r + b.r + c.r + d.r + 2) / 4, g = (a.g + b.g + c.g + d.g + 2) / 4,
                      bl = (a.b + b.b + c.b + d.b + 2) / 4;
            *cb++ = blueOf(r, g, bl);
            *cr++ = redOf(r, g, bl);
        }
    }
    return put();
}

// The header goes out only after a conversion, so its flag also tells that the planes hold a
// picture.
bool Y4mStream::repeat() { return headerWritten_ && put(); }

bool Y4mStream::put() {
    if (failed_) return false;
    if (!headerWritten_) {
        // Progressive, square pixels, chroma sited between its pixels as the means put it.
        std::string header = "YUV4MPEG2 W" + std::to_string(width_) + " H" + std::to_string(height_) + " F" +
                             std::to_string(frameRate_) + ":1 Ip A1:1 C420jpeg\n";
        failed_ = std::fwrite(header.data(), 1, header.size(), out_) != header.size();
        headerWritten_ = true;
    }
    static constexpr char kFrame[] = "FRAME\n";
    // The chain stops at the first failure; the marker goes without its terminating zero.
    failed_ = failed_ || std::fwrite(kFrame, 1, sizeof kFrame - 1, out_) != sizeof kFrame - 1 ||
              std::fwrite(planes_.data(), 1, planes_.size(), out_) != planes_.size();
    return !failed_;
}

}  // namespace app
