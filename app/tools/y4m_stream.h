#pragma once
// Frames as a YUV4MPEG2 stream: a header naming the size and the frame rate, then each
// frame's Y plane and its Cb and Cr planes at half the size each way (4:2:0, each chroma
// sample the mean of its two by two pixels), BT.601 studio range. The stream says all an
// encoder needs to read it, so `ffmpeg -i -` takes it from a pipe as it is.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace app {

class Y4mStream {
public:
    // Writes to `out`, which stays the caller's to close.
    Y4mStream(std::FILE* out, int width, int height, int frameRate);

    // One frame from opaque 32-bit pixels, A in the top byte and R, G, B below it (Cairo's
    // ARGB32 in native order), rows `stride` bytes apart. False once a write has failed.
    bool write(const unsigned char* pixels, int stride);
    // The last frame written, once more: a picture that has not changed costs no conversion.
    // False also before the first frame.
    bool repeat();

private:
    bool put();

    std::FILE* out_;
    int width_, height_, frameRate_;
    bool headerWritten_ = false;
    bool failed_ = false;
    std::vector<unsigned char> planes_;  // Y, then Cb, then Cr, kept between frames
};

}  // namespace app
