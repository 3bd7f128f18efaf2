// The desktop's frame recorder: each frame drawn with Cairo, as `shot` draws it, into one
// canvas kept for the whole run, so the renderer's kept pictures serve every frame.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/frame_picture.h"
#include "app/tools/frame_recorder.h"
#include "app/tools/y4m_stream.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"

namespace app {
namespace {

class CairoFrameRecorder : public FrameRecorder {
public:
    CairoFrameRecorder(std::FILE* out, bool ownsOut, int frameRate)
        : FrameRecorder(frameRate), out_(out), ownsOut_(ownsOut),
          stream_(out, platform::Stage::kWidth, platform::Stage::kHeight, this->frameRate()) {}
    ~CairoFrameRecorder() override {
        if (ownsOut_) std::fclose(out_);
    }

    bool finish() override { return std::fflush(out_) == 0 && !std::ferror(out_); }

protected:
    bool drawAndWrite(Session& session, double atMs) override {
        canvas_.clear({0, 0, 0, 1});
        drawFrame(session, renderer_, canvas_);
        drawMarks(canvas_, atMs);
        return stream_.write(canvas_.pixels(), canvas_.stride());
    }
    bool writeAgain() override { return stream_.repeat(); }

private:
    std::FILE* out_;
    bool ownsOut_;
    Y4mStream stream_;
    platform::CairoCanvas canvas_{platform::Stage::kWidth, platform::Stage::kHeight};
    platform::Renderer renderer_;
};

}  // namespace

std::unique_ptr<FrameRecorder> openFrameRecorder(const std::filesystem::path& file, int frameRate,
                                                 std::string& error) {
    if (file == "-") {
#ifdef F_SETPIPE_SZ
        // A pipe that holds a whole frame lets the encoder take one while the next is drawn;
        // elsewhere (a file, a terminal) the request fails and changes nothing.
        fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
        return std::make_unique<CairoFrameRecorder>(stdout, false, frameRate);
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write frames to " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<CairoFrameRecorder>(out, true, frameRate);
}

}  // namespace app
