/*
 * Wires one run together over the host's services: the constructor builds the root clip and the
 * game, start() shows them, and presses and releases pass the end check and then the ads before
 * they reach the stage.
 */
#include "app/session.h"

#include <stdexcept>

#include "app/game_factory.h"

namespace app {

Session::Session(const platform::Library& library, const SessionOptions& options, platform::SoundService& sound,
                 platform::BrowserService& browser, platform::NetworkService& network)
    : levels_(options.levels),
      stage_(library),
      records_(options.dataDir),
      ads_(stage_, lifecycle_, options.adMode),
      services_{stage_, lifecycle_, sound, browser, network, ads_, records_, log_} {
    lifecycle_.setDeliver([this](const std::function<void()>& fn) { stage_.invoke(fn); });
    // Comes before the game is made, so a handler the game registers while being built is not
    // replaced by this empty one.
    network.onChange({});
    root_ = stage_.instantiate("Root", "root");
    if (options.bare || !root_) return;
    if (options.gameFactory) {
        game_ = options.gameFactory(services_, root_);
    } else {
        // Only the default game needs levels; a bare run or a factory's game gets by without them.
        if (!levels_) throw std::logic_error("a session of the game is started without its levels");
        game_ = createGame(services_, root_, *levels_);
    }
}

Session::~Session() {
    // The game's registrations end before the stage and services it used.
    game_.reset();
}

void Session::start() {
    if (!root_) return;
    stage_.setRoot(root_);
    // The root is already on the stage when the game is told.
    if (game_) stage_.invoke([this] { game_->addedToStage(); });
}

void Session::pointerPress(platform::Point p) {
    if (ended() || ads_.pointerPress(p)) return;
    stage_.pointerPress(p);
}

void Session::pointerMove(platform::Point p) {
    if (ended()) return;
    stage_.pointerMove(p);
}

void Session::pointerRelease(platform::Point p) {
    if (ended() || ads_.pointerRelease(p)) return;
    stage_.pointerRelease(p);
}

}  // namespace app
