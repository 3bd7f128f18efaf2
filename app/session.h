#pragma once
// One run of the application, from start to end: the stage, the lifecycle, the ad
// extension, the record store and the game, over the services of the host that runs it.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/runtime/game.h"
#include "platform/runtime/library.h"
#include "platform/runtime/record_store.h"
#include "platform/runtime/simulated_ads.h"

namespace levels {
class LevelCatalog;
}

namespace app {

using GameFactory =
    std::function<std::unique_ptr<platform::Game>(platform::HostServices&, std::shared_ptr<platform::Clip> root)>;

struct SessionOptions {
    std::filesystem::path dataDir;
    platform::AdMode adMode = platform::AdMode::Fill;
    bool bare = false;        // run the content's root symbol with no game code
    GameFactory gameFactory;  // default: the game
    // The game's levels, which outlive the session; a session of the game needs them.
    const levels::LevelCatalog* levels = nullptr;
};

class Session {
public:
    Session(const platform::Library& library, const SessionOptions& options, platform::SoundService& sound,
            platform::BrowserService& browser, platform::NetworkService& network);
    ~Session();

    // Puts the root clip on the display; the game starts from there.
    void start();

    platform::Stage& stage() { return stage_; }
    platform::Lifecycle& lifecycle() { return lifecycle_; }
    platform::SimulatedAds& ads() { return ads_; }
    platform::DebugLog& log() { return log_; }
    platform::RecordStore& records() { return records_; }
    platform::Game* game() const { return game_.get(); }
    // The levels the game plays; none in a bare run.
    const levels::LevelCatalog* levels() const { return levels_; }
    bool ended() const { return lifecycle_.ended(); }

    // Pointer input as a player gives it: a full-screen advertisement takes it first.
    void pointerPress(platform::Point p);
    void pointerMove(platform::Point p);
    void pointerRelease(platform::Point p);

private:
    const levels::LevelCatalog* levels_;
    platform::Stage stage_;
    platform::Lifecycle lifecycle_;
    platform::DebugLog log_;
    platform::RecordStore records_;
    platform::SimulatedAds ads_;
    platform::HostServices services_;
    std::shared_ptr<platform::Clip> root_;
    std::unique_ptr<platform::Game> game_;
};

}  // namespace app
