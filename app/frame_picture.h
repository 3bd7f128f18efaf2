#pragma once
// The picture the player sees, as every host draws it: the stage, the ads over it, and the
// ripples of taps that nothing took over all. The canvas comes cleared and mapped to the
// stage; the renderer keeps its caches between calls.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/session.h"
#include "platform/render/canvas.h"
#include "platform/render/picture_damage.h"
#include "platform/render/renderer.h"

namespace app {

void drawFrame(Session& session, platform::Renderer& renderer, platform::Canvas& canvas);

// The picture of a host whose canvas keeps its pixels from one frame to the next: each
// frame repaints only the stage rectangles that changed since the last. The ads are
// drawn over every repainted rectangle; when they change, all of the stage is repainted.
class FramePainter {
public:
    // Where the next picture differs from the last one drawn: stage rectangles, all of the
    // stage when `whole` (the canvas lost its pixels) or at the first picture, none when
    // nothing on screen changed. Asked once per picture, before draw().
    const std::vector<platform::Rect>& damage(Session& session, bool whole);
    // Draws the picture within the damage just asked for, on a canvas cleared and clipped
    // to it and mapped to the stage.
    void draw(Session& session, platform::Canvas& canvas);
    // Whether a picture is due though the stage and the ads are unchanged: a ripple grows,
    // or the last one must be wiped away.
    bool overlayDue(Session& session) const;
    // Whether any of the clip's drawing could be seen in the last picture's damage walk.
    bool shows(const platform::Clip& clip) const { return stageDamage_.shows(clip); }

private:
    platform::Renderer renderer_;
    platform::PictureDamage stageDamage_;
    std::optional<std::uint64_t> adsVersion_;
    std::vector<platform::Rect> regions_;
    std::vector<platform::Rect> ripplesShown_;  // where the last picture drew ripples
    bool whole_ = true;
};

}  // namespace app
