// Random play of each level through the real game, as a restless player would: taps on
// whatever is visible, drags of held items, the back key, going to the background and back,
// the network coming and going, home with yes or no. Every step is a line of the scenario
// language, so a failure is written out as a scenario that replays it.
//
// What must hold all along: the input gate is never closed for more than 10 s of game time
// while the application is in front, every held item sits in its slot of a visible inventory
// panel once the panel has settled, and the score never falls within one play.
//
// ESCAPE_RANDOM_PLAY_SEED picks another seed; ESCAPE_RANDOM_PLAY_FRAMES another length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/scenario_runner.h"
#include "levels/level_catalog.h"
#include "test_support.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 1;
constexpr std::uint64_t kDefaultFrames = 100000;
constexpr double kGateLimitMs = 10000;
// A pick-up flies to the panel in 500 ms and the panel resets in 200 ms.
constexpr double kPanelSettleMs = 1000;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

class RandomPlayer {
public:
    RandomPlayer(const platform::Library& library, int level, std::uint64_t seed)
        : level_(level), seed_(seed), rng_(seed), runner_(library, test_support::gameRunnerOptions(), out_),
          replay_(replayFile(level, seed)) {
        replay_ << "# Random play of level " << level << ", seed " << seed << "\n";
    }

    // Plays until the stage has run `frames` frame passes; the first broken rule, if any.
    std::optional<std::string> play(std::uint64_t frames) {
        // A restart brings a new stage, whose count starts again.
        std::uint64_t played = 0;
        while (played < frames) {
            const std::uint64_t before = runner_.session().stage().framePasses();
            if (!step()) return failure_;
            const std::uint64_t after = runner_.session().stage().framePasses();
            played += after >= before ? after - before : after;
            if (auto broken = checkRules()) return broken;
        }
        return std::nullopt;
    }

    // The replay is written as the play goes, so that even a crash leaves it behind.
    static std::filesystem::path replayFile(int level, std::uint64_t seed) {
        return std::filesystem::current_path() /
               ("random-play-level" + std::to_string(level) + "-seed" + std::to_string(seed) + ".scn");
    }
    // Ends the replay with the check that failed.
    void finishReplay(const std::string& failure) {
        replay_ << "# " << failure << "\n";
        if (!failedCheck_.empty()) replay_ << failedCheck_ << "\n";
        replay_.flush();
    }
    void dropReplay() {
        replay_.close();
        std::filesystem::remove(replayFile(level_, seed_));
    }

private:
    // Plays one line of the scenario language; false when the runner refused it.
    bool perform(const std::string& line) {
        replay_ << line << "\n" << std::flush;
        out_.str("");
        int status = runner_.run({line});
        if (status == 2) {
            failure_ = "the runner refused \"" + line + "\": " + out_.str();
            failedCheck_.clear();  // the refused line ends the replay already
            return false;
        }
        return true;
    }

    // A query's value, asked as a script would ask it.
    std::string ask(const std::string& query) {
        out_.str("");
        runner_.run({"print " + query});
        std::string text = out_.str();
        return text.substr(0, text.find('\n'));
    }
    bool yes(const std::string& query) { return ask(query) == "true"; }
    double number(const std::string& query) { return std::strtod(ask(query).c_str(), nullptr); }
    double nowMs() { return runner_.session().stage().nowMs(); }
    // In the level's rooms: past its start page, which is the level clip's first frame.
    bool inRoom() { return int(number("controller")) == level_ && yes("exists level") && number("frame level") >= 2; }

    std::uint64_t pick(std::uint64_t n) { return rng_() % n; }
    bool chance(int percent) { return int(pick(100)) < percent; }

    // Centres, in whole stage points, of visible clips on screen; buttons apart.
    void visibleCentres(std::vector<platform::Point>& buttons, std::vector<platform::Point>& all) {
        std::vector<platform::Clip*> stack;
        if (platform::Clip* root = runner_.session().stage().root()) stack.push_back(root);
        std::vector<platform::Clip*> clips;
        while (!stack.empty()) {
            platform::Clip* c = stack.back();
            stack.pop_back();
            if (!c->visible() || c->alpha() <= 0) continue;
            clips.push_back(c);
            for (const auto& child : c->children()) stack.push_back(child.get());
        }
        for (platform::Clip* c : clips) {
            if (!c->buttonMode() && !chance(10)) continue;  // bounds cost: sample the rest
            platform::Rect b =
                c->stageBounds().intersected({0, 0, platform::Stage::kWidth, platform::Stage::kHeight});
            if (b.empty()) continue;
            platform::Point p{double(int(b.x + b.w / 2)), double(int(b.y + b.h / 2))};
            (c->buttonMode() ? buttons : all).push_back(p);
        }
        all.insert(all.end(), buttons.begin(), buttons.end());
    }

    static std::string at(platform::Point p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }

    bool tapIfThere(const std::string& path) {
        if (!yes("exists " + path) || !yes("visible " + path)) return perform("wait 200");
        return perform("tap " + path);
    }

    // Back into the level under test from wherever the game is.
    bool findTheLevel() {
        const std::string screen = ask("screen");
        const int controller = int(number("controller"));
        if (controller == level_) {
            if (yes("exists level.LOADBTN") && number("frame level.LOADBTN") == 2 && chance(70))
                return tapIfThere("level.LOADBTN");
            return tapIfThere("level.Play_level");
        }
        if (controller != 0) return tapIfThere("level.HOME_BTN") && tapIfThere("level.HomeMc.hmeYesBtn");
        if (screen == "a2") return tapIfThere("play_btn");
        if (screen == "a3") return tapIfThere("next_btns");
        if (screen == "a4") {
            // The dialogs show by coming down to y 0.
            if (number("y level_ad") == 0) return perform("wait 300") && tapIfThere("level_ad.levelYes");
            if (number("y ext_level") == 0) return tapIfThere("ext_level.exNo");
            return tapIfThere("L" + std::to_string(level_)) && perform("wait 500");
        }
        return perform("wait 500");
    }

    bool randomAction() {
        const int roll = int(pick(100));
        if (roll < 40) {
            std::vector<platform::Point> buttons, all;
            visibleCentres(buttons, all);
            const auto& from = !buttons.empty() && chance(60) ? buttons : all;
            if (from.empty()) return perform("wait 100");
            return perform("tapat " + at(from[pick(from.size())]));
        }
        if (roll < 52) {
            auto held = splitCommas(ask("held"));
            const std::string icon = held.empty() ? "" : "level.PAN_MC.CONT_MC.md" + held[pick(held.size())];
            if (icon.empty() || !yes("visible " + icon)) return perform("wait 100");
            std::vector<platform::Point> buttons, all;
            visibleCentres(buttons, all);
            if (all.empty()) return perform("wait 100");
            return perform("press " + icon) && perform("move " + at(all[pick(all.size())])) &&
                   perform("frames " + std::to_string(1 + pick(30))) && perform("release");
        }
        if (roll < 80) return perform("wait " + std::to_string(30 + pick(1500)));
        if (roll < 83) return perform("key back");
        if (roll < 86) {
            return perform("deactivate") && perform("wait " + std::to_string(pick(3000))) && perform("activate");
        }
        if (roll < 90) {
            const bool up = chance(70);
            networkDown_ = !up;
            return perform(up ? "network up" : "network down");
        }
        if (roll < 92) {
            if (!yes("exists level.HOME_BTN") || !yes("visible level.HOME_BTN")) return perform("wait 100");
            return perform("tap level.HOME_BTN") &&
                   tapIfThere(chance(50) ? "level.HomeMc.hmeYesBtn" : "level.HomeMc.hmeNoBtn");
        }
        return perform("frames " + std::to_string(1 + pick(10)));
    }

    bool step() {
        if (yes("quit")) {
            resetPlay();
            return perform("restart");
        }
        // A full-screen advertisement takes the screen; a player closes it soon.
        if (ask("interstitial") == "showing" || ask("rewarded") == "showing") {
            return chance(80) ? perform("ad close") : perform("wait 500");
        }
        // The offline pop-up has only a button that ends the application: the network
        // comes back first, most of the time.
        if (networkDown_ && chance(30)) {
            networkDown_ = false;
            return perform("network up");
        }
        const bool playing = inRoom();
        if (!playing && chance(85)) return findTheLevel();
        return randomAction();
    }

    void resetPlay() {
        lastScore_.reset();
        gateClosedSince_.reset();
    }

    std::optional<std::string> broken(const std::string& what, const std::string& check) {
        failedCheck_ = check;
        return what;
    }

    std::optional<std::string> checkRules() {
        const double now = nowMs();
        // The input gate, while the application is in front.
        const bool inFront = !yes("quit") && ask("interstitial") != "showing" && ask("rewarded") != "showing";
        if (!inFront || yes("input")) {
            gateClosedSince_.reset();
        } else if (!gateClosedSince_) {
            gateClosedSince_ = now;
        } else if (now - *gateClosedSince_ > kGateLimitMs) {
            return broken("the input gate has been closed since " + std::to_string(*gateClosedSince_) + " ms",
                          "expect input == true");
        }

        // The score within one play: a play ends when the room is left.
        const bool playing = inRoom();
        if (!playing) {
            lastScore_.reset();
        } else {
            const double score = number("score");
            if (lastScore_ && score < *lastScore_)
                return broken("the score fell from " + std::to_string(*lastScore_) + " to " + std::to_string(score),
                              "expect score >= " + std::to_string(int(*lastScore_)));
            lastScore_ = score;
        }

        // Every held item in its slot of the panel, once the panel has settled.
        const std::string held = ask("held");
        if (held != lastHeld_) {
            lastHeld_ = held;
            heldSince_ = now;
        }
        if (playing && now - heldSince_ >= kPanelSettleMs && yes("visible level.PAN_MC")) {
            auto items = splitCommas(held);
            for (std::size_t k = 0; k < items.size(); ++k) {
                const std::string icon = "level.PAN_MC.CONT_MC.md" + items[k];
                const std::string slot = "level.PAN_MC.CONT_MC.nn" + std::to_string(k);
                if (!yes("exists " + icon))
                    return broken("held item " + items[k] + " has no icon", "expect exists " + icon + " == true");
                if (ask("x " + icon) != ask("x " + slot) || ask("y " + icon) != ask("y " + slot))
                    return broken("held item " + items[k] + " is not in slot " + std::to_string(k),
                                  "expect x " + icon + " == " + ask("x " + slot));
                if (!yes("visible " + icon))
                    return broken("held item " + items[k] + " is hidden", "expect visible " + icon + " == true");
            }
        }
        return std::nullopt;
    }

    int level_;
    std::uint64_t seed_;
    std::mt19937_64 rng_;
    std::ostringstream out_;
    app::ScenarioRunner runner_;
    std::ofstream replay_;
    std::string failure_;
    std::string failedCheck_;
    bool networkDown_ = false;
    std::optional<double> lastScore_;
    std::optional<double> gateClosedSince_;
    std::string lastHeld_;
    double heldSince_ = 0;
};

class RandomPlay : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    static platform::Library* library;
};

platform::Library* RandomPlay::library = nullptr;

TEST_P(RandomPlay, KeepsItsRules) {
    const int level = GetParam();
    const std::uint64_t seed = fromEnvironment("ESCAPE_RANDOM_PLAY_SEED", kDefaultSeed);
    const std::uint64_t frames = fromEnvironment("ESCAPE_RANDOM_PLAY_FRAMES", kDefaultFrames);
    std::cout << "random play of level " << level << ": seed " << seed << ", " << frames
              << " frames; replay as it goes: " << RandomPlayer::replayFile(level, seed).string() << std::endl;
    RandomPlayer player(*library, level, seed);
    auto failure = player.play(frames);
    if (!failure) {
        player.dropReplay();
        return;
    }
    player.finishReplay(*failure);
    ADD_FAILURE() << "level " << level << ", seed " << seed << ": " << *failure
                  << "\nreplay: escape-room --script " << RandomPlayer::replayFile(level, seed).string();
}

INSTANTIATE_TEST_SUITE_P(EachLevel, RandomPlay, ::testing::Range(1, test_support::levelCatalog().count() + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
