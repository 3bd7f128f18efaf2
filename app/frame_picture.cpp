#include "app/frame_picture.h"

namespace app {

namespace {

void drawRipples(Session& session, platform::Canvas& canvas) {
    const platform::Stage& stage = session.stage();
    stage.touchFeedback().drawRipples(canvas, stage.nowMs());
}

}  // namespace

void drawFrame(Session& session, platform::Renderer& renderer, platform::Canvas& canvas) {
    if (platform::Clip* root = session.stage().root()) renderer.render(*root, canvas);
    session.ads().draw(canvas);
    drawRipples(session, canvas);
}

const std::vector<platform::Rect>& FramePainter::damage(Session& session, bool whole) {
    // The stage's record is brought up to date every time, so the next damage is right.
    regions_ = stageDamage_.update(session.stage().root());
    // A ripple lies over the stage: where one was and where one is are drawn again.
    regions_.insert(regions_.end(), ripplesShown_.begin(), ripplesShown_.end());
    ripplesShown_.clear();
    const platform::Stage& played = session.stage();
    played.touchFeedback().rippleRegions(played.nowMs(), ripplesShown_);
    regions_.insert(regions_.end(), ripplesShown_.begin(), ripplesShown_.end());
    const std::uint64_t ads = session.ads().pictureVersion();
    whole_ = whole || adsVersion_ != ads;
    adsVersion_ = ads;
    if (whole_) regions_.assign(1, platform::PictureDamage::kWholeStage);
    // All of the stage is drawn fastest without asking each clip where it draws.
    const platform::Rect& stage = platform::PictureDamage::kWholeStage;
    whole_ = whole_ || (regions_.size() == 1 && regions_[0].x <= stage.x && regions_[0].y <= stage.y &&
                        regions_[0].right() >= stage.right() && regions_[0].bottom() >= stage.bottom());
    return regions_;
}

void FramePainter::draw(Session& session, platform::Canvas& canvas) {
    if (regions_.empty()) return;
    if (platform::Clip* root = session.stage().root()) {
        if (whole_)
            renderer_.render(*root, canvas);
        else
            renderer_.render(*root, canvas, stageDamage_, regions_);
    }
    session.ads().draw(canvas);
    drawRipples(session, canvas);
}

bool FramePainter::overlayDue(Session& session) const {
    const platform::Stage& stage = session.stage();
    return !ripplesShown_.empty() || stage.touchFeedback().rippling(stage.nowMs());
}

}  // namespace app
