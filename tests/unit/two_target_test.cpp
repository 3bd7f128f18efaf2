// Two-target items, over every item and both orders of use: the first end label shows the
// hidden icon again, the second removes the item, and later visits change nothing.
#include <gtest/gtest.h>

#include "puzzle_bench.h"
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
    for (const TwoTargetItem& item : puzzles::twoTargetItems())
        for (bool firstSpotFirst : {true, false}) cases.push_back({&item, firstSpotFirst});
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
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
            b.game().DisabledFunc();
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
    std::vector<int> heldBefore = b->game().GME_ARRAY;
    b->open(early.zoomShot);
    expectEndLabelDone(*b, early);
    EXPECT_EQ(b->game().flag(early.guardFlag), 1);
    EXPECT_EQ(b->game().GME_ARRAY, heldBefore);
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
    EXPECT_EQ(b->game().GME_ARRAY, std::vector<int>{other});
}

INSTANTIATE_TEST_SUITE_P(EveryItemEitherOrder, TwoTargetTest, testing::ValuesIn(everyCase()), caseName);

TEST(TwoTargetTable, NamesTheFourItemsByLevelAndTarget) {
    ASSERT_NE(puzzles::twoTargetAt(1, 7), nullptr);
    EXPECT_EQ(puzzles::twoTargetAt(1, 7)->item, 9);
    EXPECT_EQ(puzzles::twoTargetAt(1, 25)->item, 11);
    EXPECT_EQ(puzzles::twoTargetAt(3, 18)->item, 23);
    EXPECT_EQ(puzzles::twoTargetAt(3, 26)->item, 14);
    EXPECT_EQ(puzzles::twoTargetAt(2, 7), nullptr);
    EXPECT_EQ(puzzles::twoTargetAt(3, 7), nullptr);
}

}  // namespace
}  // namespace puzzle_test
