#pragma once
// A canvas that draws nothing: drawing walked through it (a screen the player may turn to
// next) has its kept pictures made ahead on the target canvas, as its drawCached would keep
// them, until a deadline passes or the target has no room left. Everything else it is asked
// to draw costs nothing, so a walk is cheap once its pictures are kept.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/geometry.h"

namespace platform {

class PictureWarming : public Canvas {
public:
    using Clock = std::chrono::steady_clock;
    // Walks start from the target's transform as it stands now: for a host's canvas, the
    // stage mapped onto its pixels as the last picture left it.
    PictureWarming(Canvas& target, Clock::time_point deadline);

    // Whether every picture met so far is kept; false once time or room ran out.
    bool complete() const { return complete_; }
    // Whether the walk ended for want of room: more walks would find none either until the
    // target draws a picture that leaves some pictures unused.
    bool outOfRoom() const { return outOfRoom_; }
    // Pictures drawn ahead by this walk.
    int picturesMade() const { return made_; }

    void save() override;
    void restore() override;
    void transform(const Matrix& m) override;
    void clipRect(double x, double y, double w, double h) override;
    void beginPath() override {}
    void moveTo(double, double) override {}
    void lineTo(double, double) override {}
    void curveTo(double, double, double, double, double, double) override {}
    void closePath() override {}
    void rect(double, double, double, double) override {}
    void roundedRect(double, double, double, double, double) override {}
    void ellipse(double, double, double, double) override {}
    void fill(const Paint&) override {}
    void stroke(const Paint&, double) override {}
    void text(const std::string&, double, double, const TextStyle&) override {}
    double textWidth(const std::string& utf8, const TextStyle& style) override { return target_.textWidth(utf8, style); }
    void beginLayer() override {}
    void endLayer(double, const Glow*) override {}
    void drawCached(std::uint64_t key, double x, double y, double w, double h,
                    const std::function<void(Canvas&)>& draw) override;
    // Where the walk stands on the target, so that drawing the target would leave out is
    // left out here too.
    Matrix deviceMatrix() const override { return state_.matrix; }
    std::optional<PixelSize> pixelSize() const override { return target_.pixelSize(); }

private:
    struct State {
        Matrix matrix;
        bool invisible = false;
        bool clipped = false;
        Rect clip;  // on the device, where clipped

    };
    Canvas& target_;
    Clock::time_point deadline_;
    State state_;
    std::vector<State> saved_;
    bool complete_ = true;
    bool outOfRoom_ = false;
    int made_ = 0;
};

}  // namespace platform
