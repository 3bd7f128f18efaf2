// The level catalog: a level it has not loaded is an error, never a quiet absence that
// leaves a test or the shell without its level.
#include <gtest/gtest.h>

#include <stdexcept>

#include "levels/level_catalog.h"
#include "test_support.h"

namespace {

TEST(LevelCatalog, ALevelItLacksIsAnError) {
    test_support::loadLevelCatalog();
    EXPECT_EQ(levels::levelTables(3).level, 3);
    EXPECT_THROW(levels::levelTables(4), std::out_of_range);
    EXPECT_THROW(levels::levelPuzzles(0), std::out_of_range);
    EXPECT_EQ(levels::levelDefinition(4), nullptr);
}

}  // namespace
