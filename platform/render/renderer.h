#pragma once
// Draws a clip tree through the drawing interface: shapes of each clip's current frame
// below its children, text fields, masks, alpha and glow. On a canvas that tells its size,
// shapes that lie beyond it, or wholly beneath opaque rectangles drawn later, are left out.
// Clips are drawn as the stage's touch feedback tints them: a button held down darker, the
// controls that wait faded while input is held back.
#include <optional>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/runtime/clip.h"
#include "platform/render/opaque_cover.h"
#include "platform/render/picture_damage.h"
#include "platform/render/touch_feedback.h"

namespace platform {

class Renderer {
public:
    void render(const Clip& root, Canvas& canvas);
    // Draws only the clips that reach `regions` (stage rectangles, to which the canvas is
    // clipped), as `damage` last saw where each clip draws.
    void render(const Clip& root, Canvas& canvas, const PictureDamage& damage, const std::vector<Rect>& regions);

private:
    void drawPicture(const Clip& root, Canvas& canvas);
    // Both walks visit the clips in the order they are drawn, numbering them as they go.
    // `parent` is the transform onto the canvas's pixels, none where the canvas draws
    // nothing; `seen` what the ancestors' masks leave of the canvas, none where a mask is
    // turned; `plain` that no layer (opacity, glow) holds the clip.
    void findCovers(const Clip& clip, const std::optional<Matrix>& parent, std::optional<Rect> seen, bool plain);
    // `darken` is the share of black laid over all the clip draws, from a pressed ancestor.
    void drawClip(const Clip& clip, Canvas& canvas, const std::optional<Matrix>& parent, bool inGlow, double darken);
    void drawShape(const Shape& shape, Canvas& canvas, double darken);
    void drawTextField(const TextField& field, Canvas& canvas, double darken);
    ClipTint tintOf(const Clip& clip) const;

    // What opaque rectangles paint over, on the canvas's pixels; unused on a canvas that
    // does not tell its size.
    OpaqueCover cover_;
    bool covering_ = false;
    int order_ = 0;
    // Set while a render is limited to some regions of the stage.
    const PictureDamage* damage_ = nullptr;
    const std::vector<Rect>* regions_ = nullptr;
    // The feedback of the stage being drawn, while a render runs.
    const TouchFeedback* feedback_ = nullptr;
};

}  // namespace platform
