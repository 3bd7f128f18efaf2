/*
 * Builds the symbol library from JSON content files and checks that it hangs together. Each
 * document goes through loadDocument, which parses its symbols with their labels, shapes and
 * children and adds them to one shared table, where an id may be defined once. Children name their
 * symbols by id and may refer to a later file, so resolve has to run after the last document;
 * loadDirectory does this itself, while loadText leaves it to the caller. check then follows
 * instance names through the linked symbols and lists what a set of requirements lacks. Bad
 * content throws with its place, whereas check collects its findings.
 */
#include "platform/runtime/library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/runtime/json_reader.h"

namespace platform {
namespace {

// Places, key checks and typed values come from the shared reader (platform/runtime/json_reader.h);
// what is here reads the clip library's own shapes, paths and timelines.
using json = Json;

// A member or the fallback, by reference: content values are never copied, since copying
// recurses once per level of nesting and a file may nest lists without bound.
const json& memberOr(const json& obj, const char* key, const json& fallback) {
    // find gives end() on a value that is no object, so the fallback covers that too. The result
    // may refer to the fallback itself, which must therefore outlive it; the callers pass static
    // values.
    auto it = obj.find(key);
    return it == obj.end() ? fallback : *it;
}

double numberOr(const json& obj, const char* key, double fallback, const Place& at) {
    // Only an absent key takes the fallback. A key that is present with the wrong type, null
    // included, fails at its own place.
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, at / key);
}

bool boolOr(const json& obj, const char* key, bool fallback, const Place& at) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : boolean(*it, at / key);
}

// Checks a lower bound and a divisor, not an exact count, so callers that need exactly minCount
// numbers test the size again. With 4 and 2, a list of 6 passes and one of 5 fails.
std::vector<double> numbers(const json& v, const Place& at, std::size_t minCount, std::size_t multiple = 1) {
    if (!v.is_array()) at.fail("expected a list of numbers");
    std::vector<double> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(number(v[i], at[i]));
    if (out.size() < minCount || out.size() % multiple != 0)
        at.fail("expected " + std::to_string(minCount) + (multiple > 1 ? " or more numbers in pairs" : " numbers"));
    return out;
}

// Gives channels from 0 to 1, with alpha 1 unless eight digits are given. "#f80" is widened to
// "ff8800", so red is 255/255 = 1, green 136/255 = 0.533 and blue 0.
Color color(const json& v, const Place& at) {
    std::string s = text(v, at);
    auto hex = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        at.fail("bad colour \"" + s + "\" (use #rgb, #rrggbb or #rrggbbaa)");
    };
    if (s.size() < 2 || s[0] != '#') at.fail("bad colour \"" + s + "\" (use #rgb, #rrggbb or #rrggbbaa)");
    std::string h = s.substr(1);
    // The list is built from the old digits before h is assigned, so h can be read and replaced in
    // one statement.
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() != 6 && h.size() != 8) at.fail("bad colour \"" + s + "\" (use #rgb, #rrggbb or #rrggbbaa)");
    auto byte = [&](int i) { return (hex(h[i]) * 16 + hex(h[i + 1])) / 255.0; };
    return {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0};
}

// A string is a flat colour, an object a linear gradient with its line and at least two stops.
Paint paint(const json& v, const Place& at) {
    Paint p;
    if (v.is_string()) {
        p.color = color(v, at);
        return p;
    }
    if (!v.is_object()) at.fail("expected a colour or a gradient");
    allowOnly(v, at, {"linear", "stops"});
    // A missing key reads as an empty list and so fails with the same message as a list that is
    // too short.
    static const json none = json::array();
    auto line = numbers(memberOr(v, "linear", none), at / "linear", 4);
    if (line.size() != 4) (at / "linear").fail("expected 4 numbers");
    p.gradient = true;
    p.x0 = line[0], p.y0 = line[1], p.x1 = line[2], p.y1 = line[3];
    const json& stops = memberOr(v, "stops", none);
    if (!stops.is_array() || stops.size() < 2) (at / "stops").fail("expected at least two stops");
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const json& s = stops[i];
        if (!s.is_array() || s.size() != 2) (at / "stops")[i].fail("expected [offset, colour]");
        p.stops.push_back({number(s[0], (at / "stops")[i]), color(s[1], (at / "stops")[i])});
    }
    // The first stop's colour stands in wherever only a flat colour is read, as for a text shape
    // filled with a gradient.
    p.color = p.stops.front().color;
    return p;
}

// Both ends are inclusive and count from 1. In a symbol of 10 frames, no key gives 1-10, 4 gives
// 4-4 and [3, 5] gives 3-5; [5, 3] and [8, 11] are refused.
FrameSpan span(const json& obj, int frameCount, const Place& at) {
    auto it = obj.find("frames");
    if (it == obj.end()) return {1, frameCount};
    FrameSpan s;
    if (isWholeInt(*it)) {
        s.first = s.last = it->get<int>();
    } else if (it->is_array() && it->size() == 2 && isWholeInt((*it)[0]) && isWholeInt((*it)[1])) {
        s.first = (*it)[0].get<int>();
        s.last = (*it)[1].get<int>();
    } else {
        (at / "frames").fail("expected a frame number or [first, last]");
    }
    if (s.first < 1 || s.last < s.first || s.last > frameCount)
        (at / "frames").fail("span " + std::to_string(s.first) + "-" + std::to_string(s.last) +
                             " is outside frames 1-" + std::to_string(frameCount));
    return s;
}

// Reads the style keys straight from `obj`, so it serves both text shapes and text fields. Which
// of the keys may appear is settled before by the caller's allowOnly.
TextStyle textStyle(const json& obj, const Place& at) {
    TextStyle st;
    st.size = numberOr(obj, "size", 16, at);
    st.bold = boolOr(obj, "bold", false, at);
    if (auto it = obj.find("color"); it != obj.end()) st.color = color(*it, at / "color");
    if (auto it = obj.find("align"); it != obj.end()) {
        std::string a = text(*it, at / "align");
        if (a == "left") st.align = TextAlign::Left;
        else if (a == "center") st.align = TextAlign::Center;
        else if (a == "right") st.align = TextAlign::Right;
        else (at / "align").fail("expected left, center or right");
    }
    return st;
}

// Reads a decimal number at the start of [first, last); returns where it ends, or null.
const char* readDouble(const char* first, const char* last, double& v) {
#if defined(__cpp_lib_to_chars)
    // A number too large for a double is an error here and gives null, which ends as a bad path.
    auto [end, error] = std::from_chars(first, last, v);
    return error == std::errc() ? end : nullptr;
#else
    // The browser build's C++ library reads no floating point with from_chars. strtod does,
    // in the "C" locale that build always has, on a copy of just the number's characters,
    // so that it cannot take leading spaces, hexadecimal or "inf" that from_chars refuses.
    char buffer[64];
    std::size_t n = 0;
    while (first + n < last && n + 1 < sizeof buffer && first[n] && std::strchr("0123456789+-.eE", first[n])) ++n;
    // from_chars takes no leading plus either; the caller has already stepped over one that is
    // allowed.
    if (n == 0 || first[0] == '+') return nullptr;
    std::memcpy(buffer, first, n);
    buffer[n] = 0;
    char* end = nullptr;
    // strtod stops where the number ends, so of "10-5" it takes "10" and leaves "-5" as the next
    // number. A number too large comes back as infinity, which the caller refuses.
    v = std::strtod(buffer, &end);
    return end == buffer ? nullptr : first + (end - buffer);
#endif
}

std::vector<PathCommand> parsePath(const std::string& d, const Place& at) {
    std::vector<PathCommand> out;
    std::size_t i = 0;
    double cx = 0, cy = 0, sx = 0, sy = 0;
    char cmd = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    // Numbers are read in place, so a long path takes time in proportion to its length,
    // and with the same decimal point whatever the locale.
    auto num = [&]() -> double {
        skip();
        const char* first = d.data() + i;
        const char* last = d.data() + d.size();
        // A leading plus is stepped over because readDouble refuses it. It stays when a minus
        // follows, so that "+-5" fails instead of reading as -5.
        if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
        double v = 0;
        const char* end = readDouble(first, last, v);
        // i has not moved past the number yet, so the message shows the text where reading
        // stopped, at most 12 characters of it.
        if (!end || !std::isfinite(v)) at.fail("bad path near \"" + d.substr(i, 12) + "\"");
        i = std::size_t(end - d.data());
        return v;
    };
    while (true) {
        skip();
        if (i >= d.size()) break;
        // Without a letter here, the previous command takes another set of numbers. After the
        // start or a Z there is none to repeat.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
        else if (!cmd) at.fail("path must start with a command");
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        // The offset is fixed before any number of the command is read, so all points of a
        // relative curve count from the point where the curve begins, not from each other.
        double ox = rel ? cx : 0, oy = rel ? cy : 0;
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
            case 'M': {
                // Separate declarators are evaluated from left to right, so x is read before y. As
                // arguments of one function call the num() calls would have no fixed order.
                double x = num() + ox, y = num() + oy;
                out.push_back({PathCommand::Op::Move, 0, 0, 0, 0, x, y});
                cx = sx = x, cy = sy = y;
                cmd = rel ? 'l' : 'L';  // further pairs are lines
                break;
            }
            case 'L': {
                double x = num() + ox, y = num() + oy;
                out.push_back({PathCommand::Op::Line, 0, 0, 0, 0, x, y});
                cx = x, cy = y;
                break;
            }
            case 'H': {
                double x = num() + ox;
                out.push_back({PathCommand::Op::Line, 0, 0, 0, 0, x, cy});
                cx = x;
                break;
            }
            case 'V': {
                double y = num() + oy;
                out.push_back({PathCommand::Op::Line, 0, 0, 0, 0, cx, y});
                cy = y;
                break;
            }
            case 'C': {
                double x1 = num() + ox, y1 = num() + oy, x2 = num() + ox, y2 = num() + oy;
                double x = num() + ox, y = num() + oy;
                out.push_back({PathCommand::Op::Curve, x1, y1, x2, y2, x, y});
                cx = x, cy = y;
                break;
            }
            case 'Q': {
                double qx = num() + ox, qy = num() + oy, x = num() + ox, y = num() + oy;
                // A quadratic curve becomes the same cubic one when each control point lies two
                // thirds of the way from an end to the quadratic control point. From 0,0 with Q3 3
                // 6 0 they are 2,2 and 4,2.
                out.push_back({PathCommand::Op::Curve, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy),
                               x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), x, y});
                cx = x, cy = y;
                break;
            }
            case 'Z':
                out.push_back({PathCommand::Op::Close});
                // Closing returns to the start of the subpath, and a relative command that follows
                // counts from there.
                cx = sx, cy = sy;
                cmd = 0;
                break;
            default:
                at.fail(std::string("unknown path command '") + cmd + "'");
        }
    }
    // This also refuses a path with no commands, so the result is never empty and its first point
    // is a Move.
    if (out.empty() || out.front().op != PathCommand::Op::Move) at.fail("path must start with M");
    return out;
}

// Takes the box around all points, control points included. A cubic curve stays within the hull of
// its four points, so the box contains it, though it may be larger than the curve.
Rect pointsBounds(const std::vector<PathCommand>& path) {
    double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
    auto add = [&](double x, double y) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    };
    for (const auto& c : path) {
        if (c.op == PathCommand::Op::Close) continue;
        if (c.op == PathCommand::Op::Curve) add(c.x1, c.y1), add(c.x2, c.y2);
        add(c.x, c.y);
    }
    // Without any point the limits are still inverted, and the result is a default Rect.
    if (l > r) return {};
    // A level or upright line has no extent in one direction; the minimum keeps its box from
    // having zero width or height.
    return {l, t, std::max(r - l, 0.001), std::max(b - t, 0.001)};
}

std::vector<PathCommand> polyline(const std::vector<double>& pts, bool close) {
    std::vector<PathCommand> out;
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2)
        out.push_back({i == 0 ? PathCommand::Op::Move : PathCommand::Op::Line, 0, 0, 0, 0, pts[i], pts[i + 1]});
    if (close) out.push_back({PathCommand::Op::Close});
    return out;
}

// Reads one drawing element. Paint, line width and frames are common to all kinds; then exactly
// one kind key decides the geometry and the bounds. What x, y, w and h mean depends on the kind.
Shape parseShape(const json& v, int frameCount, const Place& at) {
    if (!v.is_object()) at.fail("expected a shape object");
    allowOnly(v, at, {"rect", "ellipse", "circle", "poly", "line", "path", "text", "at", "size", "bold", "align",
                      "radius", "fill", "stroke", "lineWidth", "frames", "hit"});
    Shape s;
    s.frames = span(v, frameCount, at);
    if (auto it = v.find("fill"); it != v.end()) s.fill = paint(*it, at / "fill");
    if (auto it = v.find("stroke"); it != v.end()) s.stroke = paint(*it, at / "stroke");
    s.lineWidth = numberOr(v, "lineWidth", 1, at);
    s.hit = boolOr(v, "hit", true, at);
    int kinds = 0;
    // contains gives 0 or 1, so the sum is the number of kind keys present; none and two are both
    // refused.
    for (const char* k : {"rect", "ellipse", "circle", "poly", "line", "path", "text"}) kinds += v.contains(k);
    if (kinds != 1) at.fail("a shape needs exactly one of rect, ellipse, circle, poly, line, path, text");
    // Half of a stroke lies outside the outline, so the bounds grow by that much on every side.
    // The rect [10, 10, 20, 5] with a stroke 2 wide gets the bounds 9, 9, 22, 7.
    double pad = s.stroke ? s.lineWidth / 2 : 0;
    if (v.contains("rect")) {
        auto r = numbers(v["rect"], at / "rect", 4);
        if (r.size() != 4) (at / "rect").fail("expected [x, y, width, height]");
        s.kind = Shape::Kind::Rect;
        s.x = r[0], s.y = r[1], s.w = r[2], s.h = r[3];
        s.radius = numberOr(v, "radius", 0, at);
        s.bounds = {s.x - pad, s.y - pad, s.w + 2 * pad, s.h + 2 * pad};
    } else if (v.contains("ellipse") || v.contains("circle")) {
        bool circle = v.contains("circle");
        auto e = numbers(circle ? v["circle"] : v["ellipse"], at / (circle ? "circle" : "ellipse"), circle ? 3 : 4);
        if (e.size() != (circle ? 3u : 4u))
            (at / (circle ? "circle" : "ellipse")).fail(circle ? "expected [cx, cy, r]" : "expected [cx, cy, rx, ry]");
        s.kind = Shape::Kind::Ellipse;
        // For an ellipse x and y are the centre, and w and h the radii, not the full size. An
        // unstroked circle [50, 40, 10] has the bounds 40, 30, 20, 20.
        s.x = e[0], s.y = e[1], s.w = e[2], s.h = circle ? e[2] : e[3];
        s.bounds = {s.x - s.w - pad, s.y - s.h - pad, 2 * (s.w + pad), 2 * (s.h + pad)};
    } else if (v.contains("poly") || v.contains("line")) {
        bool closed = v.contains("poly");
        const char* key = closed ? "poly" : "line";
        s.kind = Shape::Kind::Path;
        s.closed = closed;
        // At least two points, in whole pairs, are needed for both an open line and a closed
        // polygon.
        s.path = polyline(numbers(v[key], at / key, 4, 2), closed);
        Rect b = pointsBounds(s.path);
        s.bounds = {b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
        if (!closed && !s.stroke) at.fail("a line needs a stroke");
    } else if (v.contains("path")) {
        s.kind = Shape::Kind::Path;
        s.path = parsePath(text(v["path"], at / "path"), at / "path");
        // One Close anywhere marks the whole shape as closed, even when the path has other
        // subpaths that stay open.
        s.closed = std::any_of(s.path.begin(), s.path.end(),
                               [](const PathCommand& c) { return c.op == PathCommand::Op::Close; });
        Rect b = pointsBounds(s.path);
        s.bounds = {b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
    } else {
        s.kind = Shape::Kind::Text;
        s.text = text(v["text"], at / "text");
        static const json origin = json::array({0, 0});
        auto pos = numbers(memberOr(v, "at", origin), at / "at", 2);
        s.x = pos[0], s.y = pos[1];
        s.textStyle = textStyle(v, at);  // a shape has no "color" key: its fill colours the text
        if (s.fill) s.textStyle.color = s.fill->color;
        // Width is estimated for hit tests and bounds; the renderer measures exactly.
        double w = 0.56 * s.textStyle.size * double(s.text.size());
        // x is the left edge, the middle or the right edge, by alignment. "Play" at size 20 is
        // taken as 0.56 * 20 * 4 = 44.8 wide, so centred on x = 100 it starts at 77.6.
        double left = s.textStyle.align == TextAlign::Left ? s.x
                      : s.textStyle.align == TextAlign::Center ? s.x - w / 2 : s.x - w;
        // y lies near the foot of the text: the box starts one text size above it and ends 0.3 of
        // a size below.
        s.bounds = {left, s.y - s.textStyle.size, w, s.textStyle.size * 1.3};
    }
    return s;
}

Easing easeOf(const json& v, const Place& at) {
    std::string e = text(v, at);
    if (e == "linear") return Easing::Linear;
    if (e == "in") return Easing::SineIn;
    if (e == "out") return Easing::SineOut;
    if (e == "inout") return Easing::SineInOut;
    at.fail("expected linear, in, out or inout");
}

// Writes only the values that are present and leaves the others empty. parseChild relies on this:
// it fills the gaps of a child's base with defaults, but keeps them in a keyframe, where "not
// given" differs from 0 or 1.
void readTransform(const json& v, const Place& at, std::optional<double>& x, std::optional<double>& y,
                   std::optional<double>& sx, std::optional<double>& sy, std::optional<double>& rot,
                   std::optional<double>& alpha) {
    if (v.contains("x")) x = number(v["x"], at / "x");
    if (v.contains("y")) y = number(v["y"], at / "y");
    // The common scale comes first so that scaleX and scaleY can override it: {"scale": 2,
    // "scaleY": 1} gives 2 across and 1 down.
    if (v.contains("scale")) sx = sy = number(v["scale"], at / "scale");
    if (v.contains("scaleX")) sx = number(v["scaleX"], at / "scaleX");
    if (v.contains("scaleY")) sy = number(v["scaleY"], at / "scaleY");
    if (v.contains("rotation")) rot = number(v["rotation"], at / "rotation");
    if (v.contains("alpha")) alpha = number(v["alpha"], at / "alpha");
}

Glow parseGlow(const json& v, const Place& at) {
    if (!v.is_object()) at.fail("expected a glow object");
    allowOnly(v, at, {"color", "alpha", "blur", "blurX", "blurY", "strength", "inner"});
    Glow g;
    if (v.contains("color")) g.color = color(v["color"], at / "color");
    g.alpha = numberOr(v, "alpha", 1, at);
    // The common blur becomes the fallback of each direction: {"blur": 4, "blurX": 10} gives 10
    // across and 4 down.
    g.blurX = g.blurY = numberOr(v, "blur", 6, at);
    g.blurX = numberOr(v, "blurX", g.blurX, at);
    g.blurY = numberOr(v, "blurY", g.blurY, at);
    g.strength = numberOr(v, "strength", 2, at);
    g.inner = boolOr(v, "inner", false, at);
    return g;
}

// Reads one placement of a symbol or text field on its parent's timeline. A text field leaves
// `symbol` empty, and resolve and check use that to tell the two apart. Whether the symbol exists
// is not known yet, as its file may still be unread.
Placement parseChild(const json& v, int frameCount, const Place& at) {
    if (!v.is_object()) at.fail("expected a child object");
    allowOnly(v, at, {"name", "symbol", "textfield", "frames", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                      "alpha", "visible", "mask", "glow", "keys"});
    Placement p;
    // The place is kept as text because resolve reports unknown symbols and bad nesting after the
    // JSON is gone.
    p.source = at.file + ": " + at.path;
    if (v.contains("name")) p.name = text(v["name"], at / "name");
    // The dot separates instance names in a clip path such as those check reports, so a name
    // containing one would be ambiguous.
    if (p.name.find('.') != std::string::npos) (at / "name").fail("an instance name cannot contain '.'");
    bool hasSymbol = v.contains("symbol"), hasText = v.contains("textfield");
    // Equal flags mean that both keys are there or neither is.
    if (hasSymbol == hasText) at.fail("a child needs exactly one of symbol or textfield");
    if (hasSymbol) p.symbol = text(v["symbol"], at / "symbol");
    if (hasText) {
        const json& t = v["textfield"];
        Place tat = at / "textfield";
        if (!t.is_object()) tat.fail("expected a text field object");
        allowOnly(t, tat, {"text", "width", "size", "bold", "align", "color"});
        TextField spec;
        if (t.contains("text")) spec.text = text(t["text"], tat / "text");
        spec.width = numberOr(t, "width", 100, tat);
        spec.style = textStyle(t, tat);
        p.textField = spec;
    }
    // The span has to be known before the keyframes, since each of them must lie within it.
    p.frames = span(v, frameCount, at);
    std::optional<double> x, y, sx, sy, rot, alpha;
    readTransform(v, at, x, y, sx, sy, rot, alpha);
    p.base = {x.value_or(0), y.value_or(0), sx.value_or(1), sy.value_or(1), rot.value_or(0), alpha.value_or(1)};
    p.visible = boolOr(v, "visible", true, at);
    if (v.contains("mask")) {
        auto m = numbers(v["mask"], at / "mask", 4);
        if (m.size() != 4) (at / "mask").fail("expected [x, y, width, height]");
        p.mask = Rect{m[0], m[1], m[2], m[3]};
    }
    if (v.contains("glow")) p.glow = parseGlow(v["glow"], at / "glow");
    if (v.contains("keys")) {
        const json& keys = v["keys"];
        if (!keys.is_array()) (at / "keys").fail("expected a list of keyframes");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Place kat = (at / "keys")[i];
            const json& k = keys[i];
            if (!k.is_object()) kat.fail("expected a keyframe object");
            allowOnly(k, kat, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "ease"});
            Keyframe key;
            if (!k.contains("frame") || !isWholeInt(k["frame"])) kat.fail("a keyframe needs a frame number");
            key.frame = k["frame"].get<int>();
            if (!p.frames.contains(key.frame))
                (kat / "frame").fail("frame " + std::to_string(key.frame) + " is outside the child's span");
            // Equal frames are refused as well, so there is at most one keyframe for a frame and
            // the list needs no sorting.
            if (!p.keys.empty() && key.frame <= p.keys.back().frame)
                (kat / "frame").fail("keyframes must be in increasing frame order");
            readTransform(k, kat, key.x, key.y, key.scaleX, key.scaleY, key.rotation, key.alpha);
            if (k.contains("ease")) key.ease = easeOf(k["ease"], kat / "ease");
            p.keys.push_back(key);
        }
    }
    return p;
}

// Reads a symbol on its own, without looking at any other. The frame count is read before labels,
// shapes and children, because their frame numbers are checked against it.
std::unique_ptr<Symbol> parseSymbol(const std::string& id, const json& v, const Place& at) {
    if (!v.is_object()) at.fail("expected a symbol object");
    allowOnly(v, at, {"frames", "labels", "shapes", "children", "autoplay", "comment"});
    auto sym = std::make_unique<Symbol>();
    sym->id = id;
    sym->source = at.file;
    sym->autoplay = boolOr(v, "autoplay", true, at);
    if (v.contains("frames")) {
        if (!isWholeInt(v["frames"]) || v["frames"].get<int>() < 1)
            (at / "frames").fail("expected a frame count of 1 or more");
        sym->frameCount = v["frames"].get<int>();
    }
    if (v.contains("labels")) {
        const json& labels = v["labels"];
        if (!labels.is_object()) (at / "labels").fail("expected an object of label: frame");
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            if (!isWholeInt(it.value())) (at / "labels" / it.key()).fail("expected a frame number");
            int f = it.value().get<int>();
            if (f < 1 || f > sym->frameCount)
                (at / "labels" / it.key()).fail("frame " + std::to_string(f) + " is outside frames 1-" +
                                                std::to_string(sym->frameCount));
            sym->labels.push_back({it.key(), f});
        }
        // The members arrive in key order, and a stable sort keeps that order among labels of the
        // same frame: {"a": 5, "b": 1, "c": 1} becomes b, c, a.
        std::stable_sort(sym->labels.begin(), sym->labels.end(),
                         [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    }
    if (v.contains("shapes")) {
        const json& shapes = v["shapes"];
        if (!shapes.is_array()) (at / "shapes").fail("expected a list of shapes");
        for (std::size_t i = 0; i < shapes.size(); ++i)
            sym->shapes.push_back(parseShape(shapes[i], sym->frameCount, (at / "shapes")[i]));
    }
    if (v.contains("children")) {
        const json& children = v["children"];
        if (!children.is_array()) (at / "children").fail("expected a list of children");
        for (std::size_t i = 0; i < children.size(); ++i)
            sym->children.push_back(parseChild(children[i], sym->frameCount, (at / "children")[i]));
    }
    return sym;
}

}  // namespace

void Library::loadText(const std::string& content, const std::string& fileName) {
    loadDocument(parseJson(content, fileName), fileName);
}

// Can be called once per document: symbols add up across calls, and a frame rate replaces the one
// from an earlier document. When it throws, the symbols read before the bad one stay in the
// library.
void Library::loadDocument(const Json& doc, const std::string& fileName) {
    Place top{fileName, ""};
    if (!doc.is_object()) top.fail("expected an object with \"symbols\"");
    allowOnly(doc, top, {"frameRate", "symbols", "comment"});
    if (doc.contains("frameRate")) {
        if (!isWholeInt(doc["frameRate"]) || doc["frameRate"].get<int>() < 1 || doc["frameRate"].get<int>() > 240)
            (top / "frameRate").fail("expected a whole number from 1 to 240");
        frameRate_ = doc["frameRate"].get<int>();
    }
    if (!doc.contains("symbols") || !doc["symbols"].is_object()) (top / "symbols").fail("expected an object of symbols");
    const json& symbols = doc["symbols"];
    for (auto it = symbols.begin(); it != symbols.end(); ++it) {
        Place at = top / "symbols" / it.key();
        // An id is unique across all files; the message names the file that defined it first.
        if (symbols_.count(it.key())) at.fail("symbol \"" + it.key() + "\" is already defined in " + symbols_[it.key()]->source);
        // The right side of an assignment is evaluated first, so a symbol that fails to parse
        // leaves no empty entry in the table.
        symbols_[it.key()] = parseSymbol(it.key(), it.value(), at);
    }
}

void Library::loadDirectory(const std::filesystem::path& directory) {
    // The files come in sorted order, so which frame rate wins and which duplicate is reported do
    // not depend on the file system.
    for (const auto& f : contentFiles(directory)) loadDocument(readJsonFile(f, f.string(), kMaxFileBytes), f.string());
    resolve();
}

std::vector<std::filesystem::path> Library::contentFiles(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec))
        throw ContentError(directory.string() + ": content directory not found");
    // The walk reports errors instead of throwing them, so that a link loop, a broken link
    // or a folder that cannot be opened stops the start with a message that names it.
    auto unreadable = [](const fs::path& p, const std::error_code& e) {
        return ContentError(p.string() + ": cannot be read: " + e.message());
    };
    std::vector<fs::path> files;
    // Remembers the last entry reached, since after a failed step the iterator can no longer say
    // where the walk stood.
    fs::path last = directory;
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        last = it->path();
        // Entries without this extension are passed over before their status is asked, so other
        // files in the folder cannot stop the start.
        if (last.extension() != ".json") continue;
        // status follows links, so a link is judged by what it points to.
        fs::file_status status = it->status(ec);
        if (ec) throw unreadable(last, ec);
        if (fs::is_directory(status)) continue;  // walked into like any other folder
        if (!fs::is_regular_file(status)) throw ContentError(last.string() + ": not a regular file");
        files.push_back(last);
    }
    if (ec) throw unreadable(last, ec);
    // A directory walk has no defined order; sorting gives the same load order everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Checks the links between symbols in two passes and changes nothing. The first makes sure that
// each named symbol exists, so the lookup in the second cannot fail. The second walks depth first
// to find cycles and measure nesting: if A places B and B places C, then C gets height 1, B 2 and
// A 3.
void Library::resolve() const {
    for (const auto& [id, sym] : symbols_)
        for (const auto& p : sym->children)
            if (!p.symbol.empty() && !symbols_.count(p.symbol))
                throw ContentError(p.source + ": unknown symbol \"" + p.symbol + "\"");
    // A symbol that contains itself would build children forever, and a very deep chain
    // would exhaust the stack of every walk over the clip tree; the walk here keeps its own
    // stack. `height` is the longest chain of symbols from a symbol down, 0 while it is
    // being walked.
    std::unordered_map<const Symbol*, int> height;
    // One symbol on the current chain: `next` is the child to look at next, and `height` the
    // longest chain found so far, starting at 1 for the symbol alone.
    struct Step {
        const Symbol* symbol;
        std::size_t next = 0;
        int height = 1;
    };
    std::vector<Step> stack;
    // Called once the height of a child is final: a child of height 3 makes its parent at least 4.
    // The error names the placement that crosses the limit.
    auto placedBelow = [&](Step& parent, const Placement& p, int childHeight) {
        parent.height = std::max(parent.height, childHeight + 1);
        if (parent.height > kMaxNesting)
            throw ContentError(p.source + ": placing \"" + p.symbol + "\" here nests symbols more than " +
                               std::to_string(kMaxNesting) + " deep");
    };
    for (const auto& [id, root] : symbols_) {
        // Already measured as part of an earlier symbol's tree.
        if (height.count(root.get())) continue;
        height[root.get()] = 0;
        stack.push_back({root.get()});
        while (!stack.empty()) {
            Step& top = stack.back();
            if (top.next == top.symbol->children.size()) {
                // Copied before the pop, because `top` refers into the stack.
                Step done = top;
                stack.pop_back();
                height[done.symbol] = done.height;
                if (stack.empty()) continue;
                Step& parent = stack.back();
                // `next` was moved on when the child was taken, so the placement that led to it is
                // one back.
                placedBelow(parent, parent.symbol->children[parent.next - 1], done.height);
                continue;
            }
            // `p` belongs to the symbol and stays valid, but `top` may dangle once the push below
            // makes the stack grow, so it must not be used after that.
            const Placement& p = top.symbol->children[top.next++];
            if (p.symbol.empty()) continue;
            const Symbol* child = symbols_.at(p.symbol).get();
            auto known = height.find(child);
            if (known == height.end()) {
                height[child] = 0;
                stack.push_back({child});
            } else if (known->second == 0) {
                // Height 0 means that the child is still on the stack, so the chain has come back
                // to it. With A placing B and B placing A, the error is reported at B's placement
                // of A.
                throw ContentError(p.source + ": symbol \"" + p.symbol + "\" contains itself");
            } else {
                // A finished symbol adds its known height without another walk, so widely shared
                // symbols do not multiply the work.
                placedBelow(top, p, known->second);
            }
        }
    }
}

// Follows each requirement from its symbol down the instance names and looks for the labels on the
// clip it reaches. A broken step ends only that requirement, so one call reports all that can be
// found. It expects resolve to have passed: a placement whose symbol is unknown would be reported
// as a text field.
std::vector<std::string> Library::check(const std::vector<ContentRequirement>& requirements) const {
    std::vector<std::string> missing;
    // Many requirements share a symbol or a clip: what is missing is said once.
    std::set<std::string> said;
    auto note = [&](std::string problem) {
        // insert copies the text before it is moved into the result, and tells whether it was new.
        if (said.insert(problem).second) missing.push_back(std::move(problem));
    };
    for (const auto& req : requirements) {
        const Symbol* at = find(req.symbol);
        std::string where = req.symbol;
        if (!at) {
            note("missing symbol \"" + req.symbol + "\"");
            continue;
        }
        bool found = true;
        for (std::size_t i = 0; i < req.path.size(); ++i) {
            const std::string& name = req.path[i];
            const Placement* p = at->findChild(name);
            where += "." + name;
            if (!p) {
                note("missing clip \"" + where + "\"");
                found = false;
                break;
            }
            at = p->symbol.empty() ? nullptr : find(p->symbol);
            if (!at) {
                // A text field ends a path: it has neither labels nor children.
                bool deeper = i + 1 < req.path.size();
                // A path that ends on a text field and asks for no labels is met, so nothing is
                // noted.
                if (deeper || !req.labels.empty()) note("\"" + where + "\" is a text field, not a clip");
                found = false;
                break;
            }
        }
        if (!found) continue;
        for (const auto& label : req.labels)
            if (!at->frameOfLabel(label)) note("missing label \"" + label + "\" on \"" + where + "\"");
    }
    return missing;
}

bool Library::operator==(const Library& other) const {
    // The four-iterator form of equal also compares the number of symbols. Symbols are compared by
    // content, since the pointers of two libraries always differ.
    return frameRate_ == other.frameRate_ &&
           std::equal(symbols_.begin(), symbols_.end(), other.symbols_.begin(), other.symbols_.end(),
                      [](const auto& a, const auto& b) { return a.first == b.first && *a.second == *b.second; });
}

// Gives null for an unknown id. The library keeps ownership, so the pointer is good only while the
// library holds the symbol.
const Symbol* Library::find(const std::string& id) const {
    auto it = symbols_.find(id);
    return it == symbols_.end() ? nullptr : it->second.get();
}

}  // namespace platform
