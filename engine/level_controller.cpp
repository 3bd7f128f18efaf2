// The controller's own work: building and wiring the components, the level start page with
// its new game and continue, the reset, the saved game, and the operations content uses.
#include "engine/level_controller.h"

#include "engine/saved_game.h"
#include "platform/runtime/label_binding.h"

namespace engine {

using platform::PointerEvent;
using platform::PointerEventType;

// Members are built in the order the header declares them, whatever order this list has. parts()
// hands out references to state_, definition_, owner_ and shell_, so these must stay declared
// ahead of the components, and each component ahead of those that take it, as window_ is ahead of
// inventory_.
LevelController::LevelController(const LevelDefinition& definition, LevelContent content, platform::Clip* levelClip,
                                 ShellAccess& shell)
    : shell_(shell),
      definition_(definition),
      content_(std::move(content)),
      levelClip_(levelClip),
      record_(shell.services().records.open(definition.recordName)),
      window_(parts(), content_.windows),
      inventory_(parts(), window_),
      overlays_(parts(), [this] { saveGame(); }),
      views_(parts(), content_.zoomShots, inventory_, window_, overlays_, [this] { bindLevelLabels(); }),
      use_(parts(), views_, inventory_, window_),
      drag_(parts(), inventory_, window_, use_),
      clock_(parts()),
      completion_(parts(), clock_, drag_, record_, [this] { resetGame(); }) {
    state_.reset(definition_);
    // A saved game that does not fit this level is set aside, never trusted.
    if (record_.size() != 0 && !recordFits()) record_.discard();
    views_.findArrows();
    // Frame 2 of the button shows that a saved game is there. levelClip must not be null here.
    if (platform::Clip* load = levelClip->child("LOADBTN")) load->gotoAndStop(record_.size() == 0 ? 1 : 2);
    bindLevelLabels();
}

LevelController::~LevelController() = default;

LevelParts LevelController::parts() { return {state_, definition_, levelClip_, *this, owner_, shell_}; }

platform::Clip* LevelController::rootClip() const { return rootOf(levelClip_); }

// ---- the start page ----

void LevelController::bindLevelLabels() {
    // With 3 views the loop adds a1, a2 and a3. Each action captures v by value because it runs
    // after the loop variable is gone.
    platform::LabelActions actions{{"PLAYPAGE", [this] { showStartPage(); }},
                                   {"FinalPage", [this] { completion_.showFinalPage(); }}};
    for (int v = 1; v <= definition_.views; ++v)
        actions.push_back({"a" + std::to_string(v), [this, v] { views_.arriveIn(v); }});
    platform::bindLabels(levelClip_.get(), owner_, actions);
}

void LevelController::showStartPage() {
    platform::Clip* level = levelClip_.get();
    if (!level) return;
    level->gotoAndStop("PLAYPAGE");
    // The saved game is loaded before the test below because state_.complete comes from it. The
    // record of a finished level therefore takes the else branch, where it is cleared, and only an
    // unfinished one can be continued.
    if (record_.size() != 0) loadSavedGame();
    platform::Clip* load = level->child("LOADBTN");
    if (record_.size() != 0 && !state_.complete) {
        if (load) load->gotoAndStop(2);
        onTap(load, "continueSavedGame", [this](PointerEvent& e) { continueSavedGame(e); });
    } else {
        if (load) load->gotoAndStop(1);
        record_.clear();
        resetGame();
    }
    onTap(level->child("Play_level"), "startNewGame", [this](PointerEvent& e) { startNewGame(e); });
    onTap(level->child("rateBtn"), "rate", [this](PointerEvent& e) { rate(e); });
}

void LevelController::rate(PointerEvent&) { shell().playSound("Button"); }

// Gives up the saved game at once: the record is cleared and the state reset before the clip turns
// to the first view, so startPlay arms the components on a fresh state.
void LevelController::startNewGame(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().setLevelCompleted(false);
    offTap(levelClip_.child("Play_level"), "startNewGame");
    record_.clear();
    resetGame();
    levelClip_.gotoAndStop("a1");
    startPlay();
    inventory_.gatherHeldItems();
}

void LevelController::continueSavedGame(PointerEvent&) {
    shell().playSound("Button");
    offTap(levelClip_.child("LOADBTN"), "continueSavedGame");
    // showStartPage has already put the saved game in state_, so viewFrame is the saved view and
    // no second read is needed.
    levelClip_.gotoAndStop(state_.viewFrame);
    startPlay();
    inventory_.arrange();
}

// Both callers turn the clip to its room view first. Overlays and window are put away before
// anything is armed, and the clock starts last. Without a level clip nothing happens and started
// keeps its value.
void LevelController::startPlay() {
    if (!levelClip_) return;
    shell().switches().setLevelInPlay(true);
    overlays_.hide();
    window_.clear();
    state_.started = true;
    views_.findArrows();
    window_.arm();
    views_.showArrows();
    views_.armArrows();
    inventory_.arm();
    overlays_.arm();
    drag_.armIcons();
    inventory_.noteRestPositions();
    clock_.start();
}

// Restores the state only. The saved record is left alone, so a caller that wants it gone clears
// it itself, as startNewGame does.
void LevelController::resetGame() {
    shell().loadInterstitial();
    shell().switches().allowEndOfLevelAd();
    state_.reset(definition_);
}

// ---- the saved game ----

void LevelController::saveGame() { writeSavedGame(state_, definition_, record_); }

// Runs the same full read as loadSavedGame and drops the result, so both judge a record by one
// rule.
bool LevelController::recordFits() const { return readSavedGame(record_, definition_).has_value(); }

void LevelController::loadSavedGame() {
    // A failed read leaves state_ as it was.
    if (std::optional<LevelState> saved = readSavedGame(record_, definition_)) state_ = std::move(*saved);
}

// ---- what content and puzzles use ----

void LevelController::closeInputGate() {
    // The gate is a pair of switches, not a count: one openInputGate undoes any number of closes.
    if (platform::Clip* root = rootClip()) {
        root->setMouseEnabled(false);
        root->setMouseChildren(false);
    }
}

void LevelController::openInputGate() {
    if (platform::Clip* root = rootClip()) {
        root->setMouseEnabled(true);
        root->setMouseChildren(true);
    }
}

void LevelController::showIcon(int item) {
    if (platform::Clip* md = inventory_.icon(item)) md->setVisible(true);
}

// The name is the handle for offTap, which needs the same clip and name. A null clip is ignored,
// so a child lookup can be passed straight in.
void LevelController::onTap(platform::Clip* clip, const std::string& name,
                            std::function<void(PointerEvent&)> handler) {
    if (!clip) return;
    clip->setButtonMode(true);
    clip->addHandler(PointerEventType::Click, owner_, name, std::move(handler));
}

void LevelController::offTap(platform::Clip* clip, const std::string& name) {
    if (!clip) return;
    clip->setButtonMode(false);
    clip->removeHandler(PointerEventType::Click, owner_, name);
}

void LevelController::onPointer(platform::Clip* clip, PointerEventType type, const std::string& name,
                                std::function<void(PointerEvent&)> handler) {
    if (clip) clip->addHandler(type, owner_, name, std::move(handler));
}

void LevelController::offPointer(platform::Clip* clip, PointerEventType type, const std::string& name) {
    if (clip) clip->removeHandler(type, owner_, name);
}

platform::TimerId LevelController::after(double ms, std::function<void()> fn) {
    return shell_.services().stage.timers().delay(owner_, ms, std::move(fn));
}

void LevelController::onLabels(platform::Clip* clip, const platform::LabelActions& actions) {
    platform::bindLabels(clip, owner_, actions);
}

void LevelController::tween(platform::Clip* clip, platform::TweenProperty property, double to, double ms,
                            platform::Easing easing, std::function<void()> done) {
    shell_.services().stage.tweens().start(owner_, clip, property, to, ms, easing, std::move(done));
}

}  // namespace engine
