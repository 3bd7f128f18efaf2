#pragma once
// Draws a clip tree through the drawing interface: shapes of each clip's current frame
// below its children, text fields, masks, alpha and glow.
#include <vector>

#include "platform/canvas.h"
#include "platform/clip.h"
#include "platform/picture_damage.h"

namespace platform {

class Renderer {
public:
    void render(const Clip& root, Canvas& canvas);
    // Draws only the clips that reach `regions` (stage rectangles, to which the canvas is
    // clipped), as `damage` last saw where each clip draws.
    void render(const Clip& root, Canvas& canvas, const PictureDamage& damage, const std::vector<Rect>& regions);

private:
    void drawClip(const Clip& clip, Canvas& canvas);
    void drawShape(const Shape& shape, Canvas& canvas);
    void drawTextField(const TextField& field, Canvas& canvas);

    // Set while a render is limited to some regions of the stage.
    const PictureDamage* damage_ = nullptr;
    const std::vector<Rect>* regions_ = nullptr;
};

}  // namespace platform
