#pragma once
// The content model: reusable symbols with a timeline, as loaded from the clip library.
#include <optional>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/runtime/easing.h"
#include "platform/render/geometry.h"

namespace platform {

struct FrameLabel {
    std::string name;
    int frame = 1;
    bool operator==(const FrameLabel&) const = default;
};

struct FrameSpan {
    int first = 1;
    int last = 1;
    bool contains(int frame) const { return frame >= first && frame <= last; }
    bool operator==(const FrameSpan&) const = default;
};

// One path command of a shape outline, in the symbol's own coordinates.
struct PathCommand {
    enum class Op { Move, Line, Curve, Close } op = Op::Move;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
    bool operator==(const PathCommand&) const = default;
};

struct Shape {
    enum class Kind { Rect, Ellipse, Path, Text } kind = Kind::Rect;
    FrameSpan frames;
    // Rect: x, y, w, h, radius. Ellipse: centre (x, y), radii (w, h).
    double x = 0, y = 0, w = 0, h = 0, radius = 0;
    std::vector<PathCommand> path;  // Path
    bool closed = false;            // Path: whether the outline encloses an area (hit tests)
    std::optional<Paint> fill;
    std::optional<Paint> stroke;
    double lineWidth = 1;
    // Text: the text's baseline starts at (x, y) according to its alignment.
    std::string text;
    TextStyle textStyle;
    bool hit = true;  // takes part in hit tests
    Rect bounds;      // precomputed, in symbol coordinates
    bool operator==(const Shape&) const = default;
};

// Authored properties of a child at one frame of its span.
struct Keyframe {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    Easing ease = Easing::Linear;
    bool operator==(const Keyframe&) const = default;
};

struct TransformState {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool operator==(const TransformState&) const = default;
};

// A text field as authored; a clip placed as one holds a copy whose text the game changes.
struct TextField {
    std::string text;
    double width = 100;
    TextStyle style;
    bool operator==(const TextField&) const = default;
};

// A child placed on a span of the parent's frames.
struct Placement {
    std::string name;    // instance name; may be empty
    std::string symbol;  // symbol id; empty for a text field
    FrameSpan frames;
    TransformState base;
    std::vector<Keyframe> keys;  // sorted by frame
    bool visible = true;
    std::optional<Rect> mask;  // in the parent's coordinates
    std::optional<Glow> glow;
    std::optional<TextField> textField;
    std::string source;  // where it was authored, for messages

    TransformState stateAt(int frame) const;
    bool animated() const { return keys.size() > 1; }
    bool operator==(const Placement&) const = default;
};

struct Symbol {
    std::string id;
    int frameCount = 1;
    // Whether a fresh instance plays from its first frame (animation) or rests there
    // (a clip whose frames are states, such as a dial or a button).
    bool autoplay = true;
    std::vector<FrameLabel> labels;  // sorted by frame
    std::vector<Shape> shapes;       // drawn in order, below the children
    std::vector<Placement> children; // in depth order, bottom first
    std::string source;              // file it came from

    int frameOfLabel(const std::string& label) const;
    const Placement* findChild(const std::string& name) const;
    // Field by field, as loading the same content twice gives.
    bool operator==(const Symbol&) const = default;
};

}  // namespace platform
