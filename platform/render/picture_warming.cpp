#include "platform/render/picture_warming.h"

#include <cmath>


namespace platform {
namespace {

// As the Cairo canvas judges a transform that leaves nothing to see.

}  // namespace

PictureWarming::PictureWarming(Canvas& target, Clock::time_point deadline) : target_(target), deadline_(deadline) {
    state_.matrix = target.deviceMatrix();
}

void PictureWarming::save() { saved_.push_back(state_); }

void PictureWarming::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void PictureWarming::transform(const Matrix& m) {
    if (state_.invisible) return;
    // The same products, in the same order, as Cairo's own: a picture's key here must be
    // the key drawing finds, to the last bit.
    const std::optional<Matrix> product = composedTransform(state_.matrix, m);
    if (!product) {
        state_.invisible = true;
        return;
    }
    state_.matrix = *product;
}

void PictureWarming::clipRect(double x, double y, double w, double h) {
    if (state_.invisible) return;
    const Rect area = transformRect(state_.matrix, {x, y, w, h});
    state_.clip = state_.clipped ? state_.clip.intersected(area) : area;
    state_.clipped = true;
}

void PictureWarming::drawCached(std::uint64_t key, double x, double y, double w, double h,
                                const std::function<void(Canvas&)>& draw) {
    if (state_.invisible || !complete_) return;
    // What the clip hides (a page of the inventory scrolled away) is not drawn, so not kept.
    if (state_.clipped && !transformRect(state_.matrix, {x, y, w, h}).intersects(state_.clip)) return;
    if (Clock::now() >= deadline_) {
        complete_ = false;
        return;
    }
    const Keeping keeping = target_.keepPicture(key, state_.matrix, x, y, w, h,
                                                [&](Canvas& picture) {
                                                    ++made_;
                                                    draw(picture);
                                                });
    // A picture too large to keep is drawn in place when it comes; one finding no room
    // ends the walk, since the rest would find none either.
    if (keeping == Keeping::NoRoom) complete_ = false, outOfRoom_ = true;
}

}  // namespace platform
