#pragma once
// Draws a clip tree through the drawing interface: shapes of each clip's current frame
// below its children, text fields, masks, alpha and glow.
#include "platform/canvas.h"
#include "platform/clip.h"

namespace platform {

class Renderer {
public:
    void render(const Clip& root, Canvas& canvas);

private:
    void drawClip(const Clip& clip, Canvas& canvas);
    void drawShape(const Shape& shape, Canvas& canvas);
    void drawTextField(const TextField& field, Canvas& canvas);
};

}  // namespace platform
