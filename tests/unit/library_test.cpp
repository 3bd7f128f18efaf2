// Loading the clip library: a good file, and bad ones stopped with a message that names
// the file, the place and the problem.
#include <gtest/gtest.h>

#include "platform/library.h"

using namespace platform;

namespace {

TEST(LibraryTest, LoadsSymbolsLabelsSpansShapesAndKeyframes) {
    Library lib;
    // "open" is written before "closed" although it comes later in time, which lets the check on
    // labels[0] tell frame order from file order.
    lib.loadText(R"({
      "frameRate": 24,
      "symbols": {
        "Dot": {"shapes": [{"circle": [0, 0, 5], "fill": "#ff000080"}]},
        "Door": {
          "frames": 10, "labels": {"open": 6, "closed": 1},
          "shapes": [{"path": "M 0 0 L 10 0 Q 10 10 0 10 Z", "fill": {"linear": [0, 0, 0, 10], "stops": [[0, "#fff"], [1, "#000"]]}},
                     {"text": "Exit", "at": [5, 5], "size": 12, "align": "center", "fill": "#fff", "frames": [6, 10]}],
          "children": [{"name": "knob", "symbol": "Dot", "frames": [1, 5], "keys": [{"frame": 1, "x": 0}, {"frame": 5, "x": 8, "ease": "in"}]},
                       {"name": "caption", "textfield": {"text": "0", "width": 80, "size": 18}}]
        }
      }
    })", "door.json");
    // Children name their symbols as text; resolve() checks those names once everything is loaded,
    // so a symbol may refer to one that is defined later.
    lib.resolve();
    const Symbol* door = lib.find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(lib.frameRate(), 24);
    EXPECT_EQ(door->frameCount, 10);
    // Fatal, because the next check indexes the labels.
    ASSERT_EQ(door->labels.size(), 2u);
    EXPECT_EQ(door->labels[0].name, "closed") << "labels are kept in frame order";
    EXPECT_EQ(door->frameOfLabel("open"), 6);
    EXPECT_EQ(door->shapes[1].frames.first, 6);
    // Frame 5 is itself a keyframe, so x is exactly its 8 whatever the easing.
    EXPECT_EQ(door->children[0].stateAt(5).x, 8);
    EXPECT_TRUE(door->children[1].textField.has_value());
    // The last two digits of #ff000080 are the alpha: hex 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(lib.find("Dot")->shapes[0].fill->color.a, 128 / 255.0, 1e-9);
}

TEST(LibraryTest, BadFilesStopWithFilePlaceAndProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text has one fault. The label case gives no "frames", and its message shows the default
    // of a single frame: 3 is outside 1-1. In the span case the symbol "B" is defined nowhere, but
    // that isn't noticed at loading, so the span is what gets reported.
    const Case cases[] = {
        {R"({"symbols": {)", "bad.json: not valid JSON"},
        {R"([1, 2])", "bad.json: top level: expected an object"},
        {R"({"symbols": {"A": {"frames": 0}}})", "bad.json: symbols.A.frames: expected a frame count"},
        {R"({"symbols": {"A": {"labels": {"a1": 3}}}})", "bad.json: symbols.A.labels.a1: frame 3 is outside frames 1-1"},
        {R"({"symbols": {"A": {"shapes": [{"rect": [0, 0, 1]}]}}})", "bad.json: symbols.A.shapes[0].rect: expected"},
        {R"({"symbols": {"A": {"shapes": [{"rect": [0, 0, 1, 1], "fill": "red"}]}}})",
         "bad.json: symbols.A.shapes[0].fill: bad colour \"red\""},
        {R"({"symbols": {"A": {"shapes": [{"rect": [0, 0, 1, 1], "heigth": 3}]}}})",
         "bad.json: symbols.A.shapes[0]: unknown key \"heigth\""},
        {R"({"symbols": {"A": {"frames": 4, "children": [{"symbol": "B", "frames": [3, 9]}]}}})",
         "bad.json: symbols.A.children[0].frames: span 3-9 is outside frames 1-4"},
        {R"({"symbols": {"A": {"children": [{"name": "a.b", "symbol": "A"}]}}})",
         "symbols.A.children[0].name: an instance name cannot contain '.'"},
        {R"({"symbols": {"A": {"shapes": [{"path": "M 0 0 X 3"}]}}})", "symbols.A.shapes[0].path: unknown path command 'X'"},
        {R"({"symbols": {"A": {"frames": 5, "children": [{"symbol": "A", "keys": [{"frame": 3}, {"frame": 2}]}]}}})",
         "symbols.A.children[0].keys[1].frame: keyframes must be in increasing frame order"},
    };
    for (const Case& c : cases) {
        // A new library for each case, since nearly every text defines "A" and a second definition
        // in the same library is an error of its own.
        Library lib;
        try {
            lib.loadText(c.text, "bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            // A search for part of the message, so an expected text may leave out the file name or
            // stop early, as "rect: expected" does.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected to contain: " << c.expected;
        }
    }
}

TEST(LibraryTest, ResolvingFindsUnknownAndSelfContainingSymbols) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The second text is a cycle of two, A holding B and B holding A, so looking only for a symbol
    // that is its own direct child would miss it.
    const Case cases[] = {
        {R"({"symbols": {"A": {"children": [{"symbol": "Nope"}]}}})", "unknown symbol \"Nope\""},
        {R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "B": {"children": [{"symbol": "A"}]}}})",
         "contains itself"},
    };
    for (const Case& c : cases) {
        Library lib;
        // Loading stands outside the try because it must succeed: both faults lie in links between
        // symbols, which only resolve() follows.
        lib.loadText(c.text, "cycle.json");
        try {
            lib.resolve();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(".children[0]: "), std::string::npos) << e.what();
            // rfind from position 0 matches only at the start, so the message must open with the
            // file name although resolve() isn't given one. Whether a cycle is reported at A or at
            // B is left open.
            EXPECT_EQ(std::string(e.what()).rfind("cycle.json: symbols.", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Symbol names are shared by all files loaded into one library. The message places the fault in
// the second file and names the first as the owner.
TEST(LibraryTest, ADuplicateSymbolNamesBothFiles) {
    Library lib;
    lib.loadText(R"({"symbols": {"A": {}}})", "one.json");
    try {
        lib.loadText(R"({"symbols": {"A": {}}})", "two.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("two.json: symbols.A: symbol \"A\" is already defined in one.json"),
                  std::string::npos)
            << e.what();
    }
}

TEST(LibraryTest, CheckReportsEveryMissingClipAndLabel) {
    Library lib;
    lib.loadText(R"({"symbols": {
        "Root": {"frames": 2, "labels": {"a1": 1}, "children": [{"name": "loader", "symbol": "Loader"},
                                                                {"name": "score", "textfield": {}}]},
        "Loader": {"frames": 3, "labels": {"a1": 1, "a2": 2}}}})", "shell.json");
    // Each entry gives a symbol, a path of instance names below it and the labels wanted at the
    // end of that path. The second entry goes through "loader" to the Loader symbol, where a1 is
    // found and a3 isn't. The "score" entry gives no report, so a text field counts as a clip.
    auto missing = lib.check({{"Root", {}, {"a1", "a2"}},
                              {"Root", {"loader"}, {"a1", "a3"}},
                              {"Root", {"ghost"}, {}},
                              {"Root", {"score"}, {}},
                              {"Level", {}, {}}});
    // Faults are returned as a list, in the order of the entries, instead of stopping at the
    // first. An entry whose path ends at a child is reported with a dotted name such as
    // Root.loader.
    EXPECT_EQ(missing, (std::vector<std::string>{"missing label \"a2\" on \"Root\"",
                                                 "missing label \"a3\" on \"Root.loader\"",
                                                 "missing clip \"Root.ghost\"", "missing symbol \"Level\""}));
}

}  // namespace
