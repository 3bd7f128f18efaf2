#include "platform/render/picture_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/draw_order.h"

namespace platform {
namespace {

// DejaVu Sans's widest glyphs are about one em; a UTF-8 byte is never less than a character.
constexpr double kWidestGlyph = 1.1;
// Accents above capitals and descenders below the baseline, in ems.
constexpr double kTextAbove = 1.3, kTextBelow = 0.5, kTextSide = 0.3;
// Cairo's default miter limit: a stroke's joins reach up to this many half widths out.
constexpr double kMiterReach = 10.0;
// Anti-aliasing reaches past the geometry; a stage unit covers it at every window size
// from the stage's own up, and the window's pixel rounding adds one pixel more.
constexpr double kAntialias = 1.0;
// More rectangles than this cost more in clipping than they save.
constexpr std::size_t kMaxRegions = 12;
// Damage over this share of the stage is repainted whole.
constexpr double kWholeShare = 0.6;

bool finiteRect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

Rect padded(const Rect& r, double pad) { return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad}; }

double area(const Rect& r) { return r.empty() ? 0 : r.w * r.h; }

bool contains(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

bool sameMatrix(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool axisAligned(const Matrix& m) { return m.b == 0 && m.c == 0; }

bool opaque(const Paint& paint) {
    if (!paint.gradient) return paint.color.a >= 1;
    return !paint.stops.empty() &&
           std::all_of(paint.stops.begin(), paint.stops.end(), [](const GradientStop& s) { return s.color.a >= 1; });
}

std::uint64_t mixed(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 1099511628211ull;
}

std::uint64_t mixed(std::uint64_t hash, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return mixed(hash, bits);
}

Rect textExtent(const std::string& text, double x, double baseline, const TextStyle& style) {
    if (text.empty() || !(style.size > 0)) return {};
    const double width = style.size * kWidestGlyph * double(text.size());
    const double left = style.align == TextAlign::Left     ? x
                        : style.align == TextAlign::Center ? x - width / 2
                                                           : x - width;
    return {left - style.size * kTextSide, baseline - style.size * kTextAbove,
            width + 2 * style.size * kTextSide, style.size * (kTextAbove + kTextBelow)};
}

// The renderer lays a field's lines out this way: one and a quarter sizes apart, aligned
// within the field's width.
Rect fieldExtent(const TextField& field) {
    const double x = field.style.align == TextAlign::Left     ? 0
                     : field.style.align == TextAlign::Center ? field.width / 2
                                                               : field.width;
    Rect r;
    double baseline = field.style.size;
    std::size_t start = 0;
    while (start <= field.text.size()) {
        const std::size_t end = field.text.find('\n', start);
        const std::size_t length = (end == std::string::npos ? field.text.size() : end) - start;
        r = r.united(textExtent(field.text.substr(start, length), x, baseline, field.style));
        if (end == std::string::npos) break;
        start = end + 1;
        baseline += field.style.size * 1.25;
    }
    return r;
}

}  // namespace

Rect PictureDamage::ownExtent(const Clip& clip) {
    Rect r;
    clip.forEachShape([&](const Shape& s) {
        if (s.kind == Shape::Kind::Text) {
            r = r.united(textExtent(s.text, s.x, s.y, s.textStyle));
        } else if (s.stroke) {
            r = r.united(padded(s.bounds, s.lineWidth / 2 * kMiterReach));
        } else {
            r = r.united(s.bounds);
        }
    });
    if (const auto& field = clip.textField()) r = r.united(fieldExtent(*field));
    return r;
}

const std::vector<Rect>& PictureDamage::update(const Clip* root) {
    previous_.swap(items_);
    items_.clear();
    glowLayers_.clear();
    reach_.clear();
    feedback_ = root ? &root->stage().touchFeedback() : nullptr;
    // In stage units, where rectangles that only meet may leave a seam on the screen's pixels.
    cover_.begin(kWholeStage, false);
    if (root) visit(*root, {Matrix{}, kWholeStage, 0, 0, true});
    feedback_ = nullptr;
    findHidden();
    damage_.clear();
    if (first_) {
        first_ = false;
        damage_.push_back(kWholeStage);
    } else {
        compare();
        merge();
    }
    return damage_;
}

Rect PictureDamage::visit(const Clip& clip, const Context& outer) {
    if (!drawn(clip)) return {};
    Context context = outer;
    if (const auto& mask = clip.mask()) {
        context.clipBox = outer.clipBox.intersected(transformRect(outer.global, *mask));
        context.exactClip = outer.exactClip && axisAligned(outer.global);
    }
    context.global = multiply(outer.global, clip.drawnMatrix());
    const auto& glow = clip.glow();
    if (clip.alpha() < 1 || glow) {
        std::uint64_t layer = mixed(mixed(context.layers, std::uint64_t(reinterpret_cast<std::uintptr_t>(&clip))),
                                    clip.alpha());
        if (glow) {
            for (double v : {glow->color.r, glow->color.g, glow->color.b, glow->color.a, glow->alpha, glow->blurX,
                             glow->blurY, glow->strength, glow->inner ? 1.0 : 0.0})
                layer = mixed(layer, v);
            const double reach = std::max(glow->blurX, glow->blurY);
            context.pad += std::isfinite(reach) ? std::clamp(reach, 0.0, 1000.0) + 1 : 0;
        }
        context.layers = layer;
    }
    // A pressed or faded look is a layer of its own: its coming and going damages the clip.
    if (feedback_) {
        const ClipTint tint = feedback_->tintOf(clip);
        if (!tint.plain())
            context.layers = mixed(mixed(mixed(context.layers, std::uint64_t(reinterpret_cast<std::uintptr_t>(&clip))),
                                         tint.darken),
                                   tint.opacity);
    }
    Rect subtree;
    const std::size_t firstItem = items_.size();
    const Rect own = ownExtent(clip);
    // Opaque rectangles outside any layer paint over all drawn before them.
    if (!own.empty() && context.layers == 0 && context.exactClip && axisAligned(context.global)) {
        clip.forEachShape([&](const Shape& s) {
            if (s.kind == Shape::Kind::Rect && s.radius <= 0 && s.fill && opaque(*s.fill))
                cover_.add(transformRect(context.global, {s.x, s.y, s.w, s.h}).intersected(context.clipBox),
                           int(firstItem));
        });
    }
    if (!own.empty()) {
        Rect bounds = padded(transformRect(context.global, own), context.pad + kAntialias);
        // Drawing no one can place is taken to reach everywhere it could show.
        bounds = finiteRect(bounds) ? bounds.intersected(context.clipBox) : context.clipBox;
        if (!bounds.empty()) {
            items_.push_back({&clip, clip.weak_from_this(), clip.version(), context.global, context.layers,
                              context.clipBox, bounds});
            subtree = bounds;
        }
    }
    forEachChildInDrawOrder(clip, [&](const Clip& child) { subtree = subtree.united(visit(child, context)); });
    if (glow && !subtree.empty()) glowLayers_.push_back(subtree);
    reach_[&clip] = {subtree, firstItem, items_.size()};
    return subtree;
}

void PictureDamage::findHidden() {
    cover_.settle();
    // A clip's own rectangles hide only the clips drawn after its own drawing, which the
    // cover's strict order already leaves out: an item is never hidden by itself.
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i].hidden = cover_.hides(int(i), items_[i].bounds);
}

void PictureDamage::compare() {
    auto add = [this](const Item& item, const Rect& r) {
        if (!item.hidden && !r.empty()) damage_.push_back(r);
    };
    matched_.assign(previous_.size(), 0);
    bool indexed = false;
    std::size_t cursor = 0;
    long highest = -1;
    for (const Item& item : items_) {
        // Most frames draw the clips of the last one in the same order.
        long at = -1;
        if (cursor < previous_.size() && previous_[cursor].clip == item.clip) {
            at = long(cursor);
        } else {
            if (!indexed) {
                previousIndex_.clear();
                for (std::size_t i = 0; i < previous_.size(); ++i) previousIndex_[previous_[i].clip] = i;
                indexed = true;
            }
            if (auto found = previousIndex_.find(item.clip); found != previousIndex_.end()) at = long(found->second);
        }
        // A clip at the address of one that is gone is another clip.
        if (at >= 0 && (matched_[at] || previous_[at].identity.expired())) at = -1;
        if (at < 0) {
            add(item, item.bounds);
            continue;
        }
        matched_[at] = 1;
        cursor = std::size_t(at) + 1;
        const Item& old = previous_[at];
        // A clip now drawn before one it was drawn after has changed places with it.
        const bool inOrder = at > highest;
        highest = std::max(highest, at);
        if (inOrder && old.version == item.version && old.layers == item.layers && sameMatrix(old.global, item.global) &&
            sameRect(old.clipBox, item.clipBox) && sameRect(old.bounds, item.bounds))
            continue;
        add(old, old.bounds);
        add(item, item.bounds);
    }
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!matched_[i]) add(previous_[i], previous_[i].bounds);
}

void PictureDamage::merge() {
    for (Rect& r : damage_) r = r.intersected(kWholeStage);
    std::erase_if(damage_, [](const Rect& r) { return r.empty(); });
    bool changed = true;
    while (changed) {
        changed = false;
        for (Rect& r : damage_) {
            for (const Rect& layer : glowLayers_) {
                if (r.intersects(layer) && !contains(r, layer)) {
                    r = r.united(layer).intersected(kWholeStage);
                    changed = true;
                }
            }
        }
        // Neighbours whose common box is little more than the two are repainted as one.
        for (std::size_t i = 0; i < damage_.size(); ++i) {
            for (std::size_t j = i + 1; j < damage_.size();) {
                const Rect both = damage_[i].united(damage_[j]);
                if (area(both) <= (area(damage_[i]) + area(damage_[j])) * 1.25 + 256) {
                    damage_[i] = both;
                    damage_.erase(damage_.begin() + long(j));
                    changed = true;
                } else {
                    ++j;
                }
            }
        }
    }
    double total = 0;
    for (const Rect& r : damage_) total += area(r);
    if (damage_.size() > kMaxRegions || total > kWholeShare * area(kWholeStage)) damage_.assign(1, kWholeStage);
}

bool PictureDamage::reaches(const Clip& clip, const std::vector<Rect>& regions) const {
    auto found = reach_.find(&clip);
    if (found == reach_.end()) return true;
    for (const Rect& r : regions)
        if (found->second.bounds.intersects(r)) return true;
    return false;
}

bool PictureDamage::shows(const Clip& clip) const {
    auto found = reach_.find(&clip);
    if (found == reach_.end()) return false;
    for (std::size_t i = found->second.firstItem; i < found->second.endItem; ++i)
        if (!items_[i].hidden) return true;
    return false;
}

}  // namespace platform
