// The window's choice of the stage's shape is kept in its data directory: asked for once on
// the command line, it holds for the runs after that ask for nothing; what is not a choice
// (no file, a damaged one, another kind of value) is the stretched stage.
#include "app/window/window_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace {

using platform::StageShape;

TEST(WindowSettingsTest, TheShapeAskedForIsKeptForLaterRuns) {
    const std::filesystem::path dir = test_support::freshDataDir("window-settings");
    EXPECT_EQ(app::windowStageShape(dir, std::nullopt), StageShape::Stretched);
    EXPECT_EQ(app::windowStageShape(dir, StageShape::Kept), StageShape::Kept);
    EXPECT_EQ(app::windowStageShape(dir, std::nullopt), StageShape::Kept);
    EXPECT_EQ(app::windowStageShape(dir, StageShape::Stretched), StageShape::Stretched);
    EXPECT_EQ(app::windowStageShape(dir, std::nullopt), StageShape::Stretched);
}

TEST(WindowSettingsTest, WhatIsNotAChoiceIsTheStretchedStage) {
    const char* files[] = {"not json", R"({"keepShape": 1})", R"({"keepShape": "yes"})", "[true]"};
    for (const char* text : files) {
        const std::filesystem::path dir = test_support::freshDataDir("window-settings-bad");
        std::ofstream(dir / "window-settings.json") << text;
        EXPECT_EQ(app::windowStageShape(dir, std::nullopt), StageShape::Stretched) << text;
    }
}

}  // namespace
