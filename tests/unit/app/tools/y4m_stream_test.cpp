// The frames' stream: one header with the size and frame rate, then per frame the full
// Y plane and the two chroma planes at half size each way, in BT.601 studio range.
#include "app/tools/y4m_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A picture of w by h pixels of `colour` (0xRRGGBB), with rows padded past their pixels.
struct Picture {
    int width, height, stride;
    std::vector<unsigned char> bytes;
    Picture(int w, int h) : width(w), height(h), stride(w * 4 + 12), bytes(std::size_t(stride) * h, 0x5a) {}
    void set(int x, int y, std::uint32_t rgb) {
        const std::uint32_t argb = 0xff000000u | rgb;
        std::memcpy(&bytes[std::size_t(y) * stride + std::size_t(x) * 4], &argb, 4);
    }
    void fill(std::uint32_t rgb) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, rgb);
    }
};

std::string streamOf(const std::function<void(app::Y4mStream&)>& writes, int w, int h, int rate) {
    std::FILE* f = std::tmpfile();
    {
        app::Y4mStream stream(f, w, h, rate);
        writes(stream);
    }
    std::fflush(f);
    std::string out(std::size_t(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

struct Colour {
    const char* name;
    std::uint32_t rgb;
    int y, cb, cr;
};

const Colour kColours[] = {
    {"black", 0x000000, 16, 128, 128},
    {"white", 0xffffff, 235, 128, 128},
    {"red", 0xff0000, 82, 90, 240},
    {"green", 0x00ff00, 144, 54, 34},
    {"blue", 0x0000ff, 41, 240, 110},
};

TEST(Y4mStreamTest, FramesOfOneColourCarryItsStudioRangeValues) {
    for (const Colour& c : kColours) {
        SCOPED_TRACE(c.name);
        Picture p(4, 2);
        p.fill(c.rgb);
        std::string out = streamOf([&](app::Y4mStream& s) { ASSERT_TRUE(s.write(p.bytes.data(), p.stride)); }, 4, 2, 30);
        const std::string header = "YUV4MPEG2 W4 H2 F30:1 Ip A1:1 C420jpeg\nFRAME\n";
        ASSERT_EQ(out.size(), header.size() + 8 + 2 + 2);
        EXPECT_EQ(out.substr(0, header.size()), header);
        const auto* planes = reinterpret_cast<const unsigned char*>(out.data() + header.size());
        for (int i = 0; i < 8; ++i) EXPECT_EQ(planes[i], c.y) << "luma " << i;
        for (int i = 8; i < 10; ++i) EXPECT_EQ(planes[i], c.cb) << "cb " << i - 8;
        for (int i = 10; i < 12; ++i) EXPECT_EQ(planes[i], c.cr) << "cr " << i - 10;
    }
}

TEST(Y4mStreamTest, ChromaIsTheMeanOfEachTwoByTwoAndOddEdgesCountTwice) {
    // 3 by 3: the left block is two black and two white pixels, the right column and bottom
    // row blocks are pixels of their own.
    Picture p(3, 3);
    p.fill(0x000000);
    p.set(0, 0, 0xffffff);
    p.set(1, 1, 0xffffff);
    p.set(2, 0, 0xff0000);
    p.set(2, 1, 0xff0000);
    std::string out = streamOf([&](app::Y4mStream& s) { ASSERT_TRUE(s.write(p.bytes.data(), p.stride)); }, 3, 3, 30);
    const std::size_t at = out.find("FRAME\n") + 6;
    ASSERT_EQ(out.size(), at + 9 + 4 + 4);
    const auto* y = reinterpret_cast<const unsigned char*>(out.data() + at);
    EXPECT_EQ(y[0], 235);
    EXPECT_EQ(y[1], 16);
    EXPECT_EQ(y[2], 82);
    EXPECT_EQ(y[4], 235);
    const unsigned char* cb = y + 9;
    const unsigned char* cr = cb + 4;
    // Grey in the left block, red in the right column, black below.
    EXPECT_EQ(cb[0], 128);
    EXPECT_EQ(cr[0], 128);
    EXPECT_EQ(cb[1], 90);
    EXPECT_EQ(cr[1], 240);
    EXPECT_EQ(cb[2], 128);
    EXPECT_EQ(cr[3], 128);
}

TEST(Y4mStreamTest, TheHeaderComesOnceAndARepeatIsTheLastFrameAgain) {
    Picture white(2, 2), red(2, 2);
    white.fill(0xffffff);
    red.fill(0xff0000);
    std::string out = streamOf(
        [&](app::Y4mStream& s) {
            EXPECT_FALSE(s.repeat());  // no frame yet to repeat
            EXPECT_TRUE(s.write(white.bytes.data(), white.stride));
            EXPECT_TRUE(s.write(red.bytes.data(), red.stride));
            EXPECT_TRUE(s.repeat());
        },
        2, 2, 24);
    const std::string header = "YUV4MPEG2 W2 H2 F24:1 Ip A1:1 C420jpeg\n";
    const std::string whiteFrame = std::string("FRAME\n") + "\xeb\xeb\xeb\xeb\x80\x80";
    const std::string redFrame = std::string("FRAME\n") + "\x52\x52\x52\x52\x5a\xf0";
    EXPECT_EQ(out, header + whiteFrame + redFrame + redFrame);
}

TEST(Y4mStreamTest, AFailedWriteIsReportedAndStaysFailed) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full here";
    std::setvbuf(full, nullptr, _IONBF, 0);
    Picture p(2, 2);
    p.fill(0);
    app::Y4mStream stream(full, 2, 2, 30);
    EXPECT_FALSE(stream.write(p.bytes.data(), p.stride));
    EXPECT_FALSE(stream.repeat());
    std::fclose(full);
}

}  // namespace
