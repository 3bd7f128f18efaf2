// Two-target items, over every item and both orders of use: the first end label shows the
// hidden icon again, the second removes the item, and later visits change nothing.
#include <gtest/gtest.h>

#include "puzzle_bench.h"
#include "test_support.h"
#include "puzzles/two_target.h"

namespace puzzle_test {
namespace {

using puzzles::TwoTargetItem;

struct Case {
    const TwoTargetItem* item;
    bool firstSpotFirst;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "L" << c.item->level << " item " << c.item->item << (c.firstSpotFirst ? " first spot first" : " second spot first");
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (int level = 1; level <= test_support::levelCatalog().count(); ++level)
        for (const TwoTargetItem& item : test_support::levelPuzzles(level).twoTargets)
            for (bool firstSpotFirst : {true, false}) cases.push_back({&item, firstSpotFirst});
    return cases;
}

std::string twoTargetCaseName(const testing::TestParamInfo<Case>& info) {
    return "L" + std::to_string(info.param.item->level) + "_item_" + std::to_string(info.param.item->item) +
           (info.param.firstSpotFirst ? "_first_spot_first" : "_second_spot_first");
}

class TwoTargetTest : public testing::TestWithParam<Case> {
protected:
    const TwoTargetItem& item() const { return *GetParam().item; }

    std::unique_ptr<PuzzleBench> bench() {
        auto b = std::make_unique<PuzzleBench>(
            item().level, std::vector{puzzles::twoTargetSpot(item(), item().first.zoomShot),
                                      puzzles::twoTargetSpot(item(), item().second.zoomShot)});
        b->hold({item().item});
        return b;
    }
    // The drop on the spot, as the drag and use routine makes it: flag set, icon hidden,
    // input closed, the close-up played on from its resting label.
    void useOn(PuzzleBench& b, const TwoTargetItem::Target& spot) {
        b.open(spot.zoomShot);
        ASSERT_EQ(b.label(spot.zoomShot), "a1");
        b.handler([&] {
            b.game().setFlag(spot.useFlag);
            b.icon(item().item)->setVisible(false);
            b.game().closeInputGate();
            b.closeUp(spot.zoomShot)->gotoAndPlay(2);
        });
        b.wait(200);
        expectEndLabelDone(b, spot);
    }
    void expectEndLabelDone(PuzzleBench& b, const TwoTargetItem::Target& spot) {
        platform::Clip* closeUp = b.closeUp(spot.zoomShot);
        ASSERT_NE(closeUp, nullptr);
        EXPECT_EQ(closeUp->currentLabel(), "a3");
        EXPECT_FALSE(closeUp->isPlaying());
        EXPECT_TRUE(b.gateOpen());
        for (int prize : spot.offers) EXPECT_TRUE(b.offered(spot.zoomShot, prize)) << "item " << prize;
    }
};

TEST_P(TwoTargetTest, TheItemLeavesTheInventoryExactlyAtTheSecondEndLabel) {
    auto b = bench();
    const TwoTargetItem::Target& early = GetParam().firstSpotFirst ? item().first : item().second;
    const TwoTargetItem::Target& late = GetParam().firstSpotFirst ? item().second : item().first;

    useOn(*b, early);
    EXPECT_TRUE(b->held(item().item));
    EXPECT_TRUE(b->icon(item().item)->visible()) << "one use done: the icon shows again";
    EXPECT_EQ(b->game().flag(early.guardFlag), 0);
    b->down();

    useOn(*b, late);
    EXPECT_FALSE(b->held(item().item));
    platform::Clip* icon = b->icon(item().item);
    EXPECT_EQ(icon->x(), icon->dx);
    EXPECT_EQ(icon->y(), icon->dy) << "the icon is back at its rest position";
    EXPECT_EQ(b->game().flag(late.guardFlag), 1);
    EXPECT_EQ(b->game().flag(early.guardFlag), 0);
    b->down();

    // The spot served first now finds both uses done: it sets its own guard, and the
    // removal finds nothing to remove.
    std::vector<int> heldBefore = b->game().state().heldItems;
    b->open(early.zoomShot);
    expectEndLabelDone(*b, early);
    EXPECT_EQ(b->game().flag(early.guardFlag), 1);
    EXPECT_EQ(b->game().state().heldItems, heldBefore);
    EXPECT_FALSE(icon->visible());
    b->down();
    // The spot served last finds its guard set and only shows the icon, out of sight at rest.
    b->open(late.zoomShot);
    expectEndLabelDone(*b, late);
    EXPECT_FALSE(b->held(item().item));
    EXPECT_TRUE(icon->visible());
    EXPECT_EQ(icon->y(), icon->dy);
}

TEST_P(TwoTargetTest, AnotherHeldItemStaysWhenTheTwoTargetItemGoes) {
    auto b = bench();
    const int other = 26;  // no prize of any target spot
    b->hold({other});
    useOn(*b, item().first);
    b->down();
    useOn(*b, item().second);
    EXPECT_EQ(b->game().state().heldItems, std::vector<int>{other});
}

INSTANTIATE_TEST_SUITE_P(EveryItemEitherOrder, TwoTargetTest, testing::ValuesIn(everyCase()), twoTargetCaseName);

// A target the use table never drops the item on would leave the item held for ever: the
// level's data is refused instead.
TEST(TwoTargetTable, AnItemTheUseTableDoesNotDropOnBothTargetsIsRefused) {
    const char* const item9 = R"({"item": 9,
        "first":  {"zoomShot": 7, "useFlag": 8, "guardFlag": 36, "order": ["stop", "test", "openGate"]},
        "second": {"zoomShot": 8, "useFlag": 9, "guardFlag": 37, "order": ["stop", "test", "openGate"]}})";
    auto read = [](platform::Json item) {
        platform::Json file = {{"roomLook", "child"}, {"twoTargets", {item}}};
        return puzzles::readPuzzleSet(platform::DataNode(file, {"puzzles.json", ""}), test_support::levelTables(1));
    };
    EXPECT_EQ(read(platform::Json::parse(item9)).twoTargetAt(8)->item, 9) << "level 1 drops item 9 on 7 and 8";
    auto refused = [&](const char* pointer, platform::Json value) {
        platform::Json item = platform::Json::parse(item9);
        item[platform::Json::json_pointer(pointer)] = value;
        try {
            read(item);
        } catch (const platform::DataError& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(refused("/item", 10), "puzzles.json: twoTargets[0].item: the level's uses drop item 10 on no zoom shot 7 "
                                    "setting flag 8");
    EXPECT_EQ(refused("/second/zoomShot", 9), "puzzles.json: twoTargets[0].item: the level's uses drop item 9 on no "
                                              "zoom shot 9 setting flag 9");
    EXPECT_EQ(refused("/second/useFlag", 8), "puzzles.json: twoTargets[0].item: the level's uses drop item 9 on no "
                                             "zoom shot 8 setting flag 8");
    EXPECT_EQ(refused("/second/order", {"stop", "openGate"}), "puzzles.json: twoTargets[0].second.order: expected one test");
}

}  // namespace
}  // namespace puzzle_test
