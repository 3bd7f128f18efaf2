#include "platform/render/opaque_cover.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {
namespace {

constexpr double kSame = 1e-6;

bool same(double a, double b) { return std::abs(a - b) < kSame; }

// Whether two spans [a0, a1] and [b0, b1] leave no pixel between them only partly painted:
// they overlap by a pixel or more, or meet on a pixel's edge.
bool spansJoin(double a0, double a1, double b0, double b1, bool onPixels) {
    if (a1 >= b0 + 1 && b1 >= a0 + 1) return true;
    if (!onPixels) return false;
    auto meetOnPixelEdge = [](double end, double start) { return same(end, start) && same(end, std::round(end)); };
    return meetOnPixelEdge(a1, b0) || meetOnPixelEdge(b1, a0);
}

// The union of two rectangles, where it is a rectangle that each of its pixels lies wholly in.
std::optional<Rect> rectangularUnion(const Rect& a, const Rect& b, bool onPixels) {
    const bool rows =
        same(a.y, b.y) && same(a.bottom(), b.bottom()) && spansJoin(a.x, a.right(), b.x, b.right(), onPixels);
    const bool columns =
        same(a.x, b.x) && same(a.right(), b.right()) && spansJoin(a.y, a.bottom(), b.y, b.bottom(), onPixels);
    if (!rows && !columns) return std::nullopt;
    return a.united(b);
}

bool encloses(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

}  // namespace

void OpaqueCover::begin(const Rect& seen, bool onPixels) {
    seen_ = seen;
    onPixels_ = onPixels;
    areas_.clear();
}

void OpaqueCover::add(const Rect& area, int order) {
    const Rect r = area.intersected(seen_);
    if (r.empty() || r.w * r.h < kSmallestShare * seen_.w * seen_.h) return;
    if (areas_.size() < std::size_t(kMostAreas)) {
        areas_.push_back({r, order});
        return;
    }
    // Full: the largest rectangles hide the most.
    auto smallest = std::min_element(areas_.begin(), areas_.end(),
                                     [](const Area& x, const Area& y) { return x.rect.w * x.rect.h < y.rect.w * y.rect.h; });
    if (smallest->rect.w * smallest->rect.h < r.w * r.h) *smallest = {r, order};
}

void OpaqueCover::join() {
    // A union hides only what is drawn before both its parts; the parts stay, each hiding
    // what comes before it. Unions join further in turn.
    for (std::size_t i = 1; i < areas_.size() && areas_.size() < std::size_t(2 * kMostAreas); ++i) {
        for (std::size_t j = 0; j < i && areas_.size() < std::size_t(2 * kMostAreas); ++j) {
            const std::optional<Rect> joined = rectangularUnion(areas_[i].rect, areas_[j].rect, onPixels_);
            if (!joined || *joined == areas_[i].rect || *joined == areas_[j].rect) continue;
            const int order = std::min(areas_[i].order, areas_[j].order);
            const bool known = std::any_of(areas_.begin(), areas_.end(), [&](const Area& a) {
                return a.order >= order && encloses(a.rect, *joined);
            });
            if (!known) areas_.push_back({*joined, order});
        }
    }
}

void OpaqueCover::settle() {
    join();
    for (Area& a : areas_) {
        Rect& r = a.rect;
        // An edge on the picture's own edge paints every pixel up to it.
        const double left = r.x > seen_.x ? r.x + kEdge : r.x;
        const double top = r.y > seen_.y ? r.y + kEdge : r.y;
        const double right = r.right() < seen_.right() ? r.right() - kEdge : r.right();
        const double bottom = r.bottom() < seen_.bottom() ? r.bottom() - kEdge : r.bottom();
        r = right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
    }
    std::erase_if(areas_, [](const Area& a) { return a.rect.empty(); });
}

bool OpaqueCover::hides(int order, const Rect& extent) const {
    if (extent.empty()) return false;
    const Rect shown = extent.intersected(seen_);
    if (shown.empty()) return true;
    return std::any_of(areas_.begin(), areas_.end(),
                       [&](const Area& a) { return a.order > order && encloses(a.rect, shown); });
}

}  // namespace platform
