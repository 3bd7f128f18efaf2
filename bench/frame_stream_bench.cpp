// What the runner's --frames-to adds to a frame beyond drawing it (render_bench measures
// that): converting the picture to the video stream's planes and writing them, and writing
// an unchanged picture again. Written to /dev/null, so the pipe to the encoder is not in it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/tools/y4m_stream.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/stage.h"

namespace {

// A picture with something in every pixel: a gradient under a few shapes.
void drawPicture(platform::CairoCanvas& canvas) {
    canvas.clear({0, 0, 0, 1});
    platform::Paint wall;
    wall.gradient = true;
    wall.x1 = platform::Stage::kWidth;
    wall.y1 = platform::Stage::kHeight;
    wall.stops = {{0, {0.1, 0.25, 0.22, 1}}, {1, {0.83, 0.64, 0.3, 1}}};
    canvas.beginPath();
    canvas.rect(0, 0, platform::Stage::kWidth, platform::Stage::kHeight);
    canvas.fill(wall);
    platform::Paint cream;
    cream.color = {0.96, 0.91, 0.8, 1};
    for (int i = 0; i < 12; ++i) {
        canvas.beginPath();
        canvas.ellipse(60 + i * 60, 240, 24, 80);
        canvas.fill(cream);
    }
}

struct Sink {
    std::FILE* file = std::fopen("/dev/null", "wb");
    ~Sink() {
        if (file) std::fclose(file);
    }
};

void BM_FrameConvertedAndWritten(benchmark::State& state) {
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    drawPicture(canvas);
    Sink sink;
    app::Y4mStream stream(sink.file, platform::Stage::kWidth, platform::Stage::kHeight, 30);
    for (auto _ : state)
        if (!stream.write(canvas.pixels(), canvas.stride())) state.SkipWithError("write failed");
}
BENCHMARK(BM_FrameConvertedAndWritten)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrameWrittenAgain(benchmark::State& state) {
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    drawPicture(canvas);
    Sink sink;
    app::Y4mStream stream(sink.file, platform::Stage::kWidth, platform::Stage::kHeight, 30);
    stream.write(canvas.pixels(), canvas.stride());
    for (auto _ : state)
        if (!stream.repeat()) state.SkipWithError("write failed");
}
BENCHMARK(BM_UnchangedFrameWrittenAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
