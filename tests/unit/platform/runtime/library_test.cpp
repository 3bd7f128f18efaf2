// Loading the clip library: a good file, and bad ones stopped with a message that names
// the file, the place and the problem.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/library.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"
#include "test_support.h"

using namespace platform;

namespace {

// The text builds one "Door" that uses each kind of content once: labels, a gradient path, text
// limited to some frames, a keyed child placing "Dot", and a text field. The expectations then
// read the loaded symbol back, without a stage or canvas.
TEST(LibraryTest, LoadsSymbolsLabelsSpansShapesAndKeyframes) {
    Library lib;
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
    // Loading only stores the symbol names that children place; resolve looks them up, so it has
    // to run after the whole text is in.
    lib.resolve();
    const Symbol* door = lib.find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(lib.frameRate(), 24);
    EXPECT_EQ(door->frameCount, 10);
    // The assertion stops the test here if the count is wrong, because the next line indexes the
    // list. "open" stands first in the text at frame 6, yet "closed" at frame 1 must come out as
    // entry 0.
    ASSERT_EQ(door->labels.size(), 2u);
    EXPECT_EQ(door->labels[0].name, "closed") << "labels are kept in frame order";
    EXPECT_EQ(door->frameOfLabel("open"), 6);
    EXPECT_EQ(door->shapes[1].frames.first, 6);
    // Frame 5 carries a keyframe of its own, so x is exactly the written 8 whatever the "in"
    // easing does between frames 1 and 5.
    EXPECT_EQ(door->children[0].stateAt(5).x, 8);
    EXPECT_TRUE(door->children[1].textField.has_value());
    // The fourth hex pair of #ff000080 is the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    // The tolerance allows for rounding in the division.
    EXPECT_NEAR(lib.find("Dot")->shapes[0].fill->color.a, 128 / 255.0, 1e-9);
}

// Each text must be refused by loadText itself, before any resolve. So a case may place a symbol
// "B" that nothing defines and still get the message about its span.
TEST(LibraryTest, BadFilesStopWithFilePlaceAndProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A symbol without "frames" has a single frame, hence "frames 1-1" for a label at 3. The large
    // frame numbers are chosen around 2^32: cut to 32 bits, 4294967297 would become 1, -4294967295
    // would also become 1, and the frame rate 4294967320 would become 24, all acceptable values. A
    // path error quotes the text from the number that could not be read, so a path that ends too
    // early, such as "M 0 0 L 5", quotes nothing.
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
        // Frame numbers beyond an int are refused, not wrapped to a small frame.
        {R"({"symbols": {"A": {"frames": 4294967297}}})", "bad.json: symbols.A.frames: expected a frame count"},
        {R"({"symbols": {"A": {"frames": 4, "labels": {"a1": 4294967297}}}})",
         "bad.json: symbols.A.labels.a1: expected a frame number"},
        {R"({"symbols": {"A": {"frames": 4, "children": [{"symbol": "A", "frames": [1, 4294967298]}]}}})",
         "bad.json: symbols.A.children[0].frames: expected a frame number or [first, last]"},
        {R"({"symbols": {"A": {"frames": 4, "children": [{"symbol": "A", "keys": [{"frame": -4294967295}]}]}}})",
         "symbols.A.children[0].keys[0]: a keyframe needs a frame number"},
        {R"({"frameRate": 4294967320, "symbols": {}})", "bad.json: frameRate: expected a whole number from 1 to 240"},
        // Numbers beyond a double's range are refused where they stand.
        {R"({"symbols": {"A": {"shapes": [{"rect": [0, 0, 1e999, 1]}]}}})",
         "bad.json: symbols.A.shapes[0].rect[2]: number 1e999 is out of range"},
        {R"({"symbols": {"A": {"shapes": [{"rect": [0, 0, 1, 1], "fill": "#fff"}, {"circle": [1, -2e308, 3]}]}}})",
         "bad.json: symbols.A.shapes[1].circle[1]: number -2e308 is out of range"},
        {R"({"symbols": {"A": {"children": [{"symbol": "A"}, {"symbol": "A", "keys": [{"frame": 1, "x": 1E400}]}]}}})",
         "bad.json: symbols.A.children[1].keys[0].x: number 1E400 is out of range"},
        {R"({"frameRate": 1e999, "symbols": {}})", "bad.json: frameRate: number 1e999 is out of range"},
        {R"({"symbols": {"A": {"shapes": [{"path": "M 0 0 L 1e999 0"}]}}})",
         "symbols.A.shapes[0].path: bad path near \"1e999 0\""},
        {R"({"symbols": {"A": {"shapes": [{"path": "M 0 0 L inf 0"}]}}})", "symbols.A.shapes[0].path: bad path near \"inf 0\""},
        {R"({"symbols": {"A": {"shapes": [{"path": "M 0 0 L 5"}]}}})", "symbols.A.shapes[0].path: bad path near \"\""},
        {R"({"symbols": {"A": {"shapes": [{"path": "M 0 0 L 5 -"}]}}})", "symbols.A.shapes[0].path: bad path near \"-\""},
    };
    for (const Case& c : cases) {
        // A new library for each case, since nearly every text defines "A" and a second definition
        // in the same library is an error of its own.
        Library lib;
        try {
            lib.loadText(c.text, "bad.json");
            // ADD_FAILURE records the failure and lets the loop go on, so one run reports every
            // text that was wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            // A substring is enough: some entries leave out the file name at the front, and others
            // leave out the end of the message.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected to contain: " << c.expected;
        }
    }
}

// A loader that spent a stack frame on each level would crash the whole test program here instead
// of failing an expectation. That covers reading the value, reporting it and freeing it.
TEST(LibraryTest, ValuesNestedWithoutBoundAreRefusedWithoutExhaustingTheStack) {
    // One million opening brackets and as many closing ones form a valid JSON value, so the
    // refusal has to come from the check of what the value is, not from the syntax.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    struct Case {
        std::string shape;
        const char* expected;
    };
    // The place in each message shows how far the check goes. "size" is itself an array where a
    // number belongs, while "at" and "linear" may be arrays, so there the complaint is about
    // element 0, which is again an array. A stop is an array too, but with one element instead of
    // an offset and a colour.
    const Case cases[] = {
        {R"({"text": "x", "size": )" + deep + "}", "bad.json: symbols.A.shapes[0].size: expected a number"},
        {R"({"text": "x", "at": )" + deep + "}", "bad.json: symbols.A.shapes[0].at[0]: expected a number"},
        {R"({"rect": [0, 0, 1, 1], "fill": {"linear": )" + deep + R"(, "stops": []}})",
         "bad.json: symbols.A.shapes[0].fill.linear[0]: expected a number"},
        {R"({"rect": [0, 0, 1, 1], "fill": {"linear": [0, 0, 1, 1], "stops": [)" + deep + ", " + deep + "]}}",
         "bad.json: symbols.A.shapes[0].fill.stops[0]: expected [offset, colour]"},
    };
    for (const Case& c : cases) {
        Library lib;
        try {
            lib.loadText(R"({"symbols": {"A": {"shapes": [)" + c.shape + "]}}}", "bad.json");
            // Prints the expected message rather than the shape, which is about two million
            // characters long.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A sign, a second decimal point or a command letter ends the number before it, so no separator is
// needed. The stored points are absolute: after L puts the pen at (0.5, 3), "l-1-1" gives (-0.5,
// 2) and "h+2" moves x to 1.5.
TEST(LibraryTest, PathNumbersTakeSignsExponentsAndNoSpaces) {
    Library lib;
    lib.loadText(R"({"symbols": {"A": {"shapes": [{"path": "M+1.5e1-2L.5,3l-1-1h+2V-.25e-1z"}]}}})", "path.json");
    const auto& path = lib.find("A")->shapes[0].path;
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(path[0].x, 15);
    EXPECT_EQ(path[0].y, -2);
    EXPECT_EQ(path[1].x, 0.5);
    EXPECT_EQ(path[1].y, 3);
    EXPECT_EQ(path[2].x, -0.5);
    EXPECT_EQ(path[2].y, 2);
    EXPECT_EQ(path[3].x, 1.5);
    // "-.25e-1" is -0.025, which has no exact binary form. The equality therefore needs the parser
    // to round to the same double as the compiler does for the literal.
    EXPECT_EQ(path[4].y, -0.025);
    EXPECT_EQ(path[5].op, PathCommand::Op::Close);
}

TEST(LibraryTest, ALongPathLoadsWhole) {
    constexpr int kPoints = 400000;
    std::string d = "M 0 0";
    // Points run along rows 800 wide, and the row number wraps at 480: i = 1 gives (1, 0.5) and i
    // = 801 gives (1, 1.5).
    for (int i = 1; i <= kPoints; ++i) d += " L " + std::to_string(i % 800) + " " + std::to_string(i / 800 % 480) + ".5";
    Library lib;
    lib.loadText(R"({"symbols": {"Scribble": {"shapes": [{"path": ")" + d + R"(", "stroke": "#000"}]}}})", "long.json");
    const auto& path = lib.find("Scribble")->shapes[0].path;
    // One command for each L, plus the opening M.
    ASSERT_EQ(path.size(), std::size_t(kPoints) + 1);
    // The last point shows that the end of the text was read as well: 400000 % 800 is 0, and
    // 400000 / 800 is 500, which wraps to row 20, so the point is (0, 20.5).
    EXPECT_EQ(path.back().x, kPoints % 800);
    EXPECT_EQ(path.back().y, kPoints / 800 % 480 + 0.5);
}

TEST(LibraryTest, ResolvingFindsUnknownAndSelfContainingSymbols) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"symbols": {"A": {"children": [{"symbol": "Nope"}]}}})", "unknown symbol \"Nope\""},
        {R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "B": {"children": [{"symbol": "A"}]}}})",
         "contains itself"},
    };
    for (const Case& c : cases) {
        Library lib;
        // Stands outside the try block because loading must succeed: an unknown name or a cycle is
        // no error until resolve follows the placements.
        lib.loadText(c.text, "cycle.json");
        try {
            lib.resolve();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(".children[0]: "), std::string::npos) << e.what();
            // rfind with position 0 matches only at the very start, so this tests for a prefix.
            // Which of A and B is blamed for the cycle is left open.
            EXPECT_EQ(std::string(e.what()).rfind("cycle.json: symbols.", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A chain of `length` symbols, each placing the next: "S0" places "S1" ... down to a dot.
std::string chainOfSymbols(int length) {
    // With length 2 this gives "S0", whose child "next" places "S1", and "S1" with the dot. The
    // length counts symbols including the dot and must be at least 1; at 1 the loop adds nothing
    // and "S0" is the dot.
    std::string text = R"({"symbols": {)";
    for (int i = 0; i + 1 < length; ++i)
        text += "\"S" + std::to_string(i) + R"(": {"children": [{"name": "next", "symbol": "S)" + std::to_string(i + 1) +
                R"("}]}, )";
    text += "\"S" + std::to_string(length - 1) + R"(": {"shapes": [{"circle": [0, 0, 1], "fill": "#000"}]}}})";
    return text;
}

TEST(LibraryTest, SymbolsNestAsDeepAsTheLimitAndNoDeeper) {
    struct Case {
        int length;
        const char* expected;  // empty: loads
    };
    // The lengths come from kMaxNesting but the messages spell out 256, so a changed limit has to
    // be changed here and in the test with "Side" too. The chain of 50000 must end in the same
    // message, not in an exhausted stack.
    const Case cases[] = {
        {Library::kMaxNesting, ""},
        {Library::kMaxNesting + 1, "nests symbols more than 256 deep"},
        {50000, "nests symbols more than 256 deep"},
    };
    for (const Case& c : cases) {
        Library lib;
        lib.loadText(chainOfSymbols(c.length), "chain.json");
        try {
            lib.resolve();
            EXPECT_STREQ(c.expected, "") << "accepted a chain of " << c.length;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("chain.json: symbols.S", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(".children[0]: placing \"S"), std::string::npos) << e.what();
        }
    }
}

TEST(LibraryTest, AChainAtTheLimitPlaysAndDraws) {
    Library lib;
    lib.loadText(chainOfSymbols(Library::kMaxNesting), "chain.json");
    lib.resolve();
    Stage stage(lib);
    stage.setRoot(stage.instantiate("S0", "root"));
    stage.advanceBy(100);
    const Clip* deepest = stage.root();
    // The root counts as level 1. The walk ends at the dot symbol, which has no child "next", so
    // 256 symbols take 255 steps.
    int depth = 1;
    while (const Clip* next = deepest->child("next")) deepest = next, ++depth;
    EXPECT_EQ(depth, Library::kMaxNesting);
    CairoCanvas canvas(20, 20);
    Renderer renderer;
    // No pixels are compared: playing and drawing the deepest chain that is allowed just has to
    // finish.
    renderer.render(*stage.root(), canvas);
}

TEST(LibraryTest, ADeepChainBelowASharedSymbolCountsWhole) {
    // "Top" reaches the chain through "Side" after the chain was walked on its own.
    std::string text = chainOfSymbols(Library::kMaxNesting);
    // The search starts at index 1 to pass over the outermost brace, so it finds the one that
    // opens "symbols", and the two new symbols go in ahead of "S0".
    text.insert(text.find('{', 1) + 1, R"("Top": {"children": [{"symbol": "Side"}]}, "Side": {"children": [{"symbol": "S0"}]}, )");
    Library lib;
    lib.loadText(text, "chain.json");
    try {
        lib.resolve();
        ADD_FAILURE() << "accepted a chain of " << Library::kMaxNesting + 2;
    } catch (const ContentError& e) {
        // "S0" alone is exactly at the limit. "Side" makes it 257 and "Top" 258, and the blame
        // falls on "Side", the lowest symbol whose own depth is too great. A depth kept from an
        // earlier walk must therefore be counted in full wherever that symbol is placed.
        EXPECT_NE(std::string(e.what()).find("chain.json: symbols.Side.children[0]: placing \"S0\" here nests symbols "
                                             "more than 256 deep"),
                  std::string::npos)
            << e.what();
    }
}

// Every *.json entry of the content folder that is not a file to read stops the start
// with its name.
TEST(LibraryTest, AContentFolderEntryThatCannotBeReadIsNamed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Returns void because ASSERT_EQ in the pipe case needs that; a failure there leaves only
        // the lambda, not the test.
        std::function<void(const fs::path&)> make;
        const char* expected;
    };
    // The link texts are relative, so "loop.json" points to itself and "gone.json" to a missing
    // neighbour; both messages end in the system's own error text. Opening a pipe for reading
    // normally waits for a writer, so it has to be recognised by its type before it is opened.
    const Case cases[] = {
        {"loop.json", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "loop.json: cannot be read: Too many levels of symbolic links"},
        {"gone.json", [](const fs::path& p) { fs::create_symlink("nowhere.json", p); },
         "gone.json: cannot be read: No such file or directory"},
        {"pipe.json", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "pipe.json: not a regular file"},
    };
    for (const Case& c : cases) {
        fs::path dir = test_support::freshDataDir("library_test");
        // "more.json" is a folder in spite of its name. It must be entered like other folders and
        // not reported as unreadable, or the exact comparison below would fail.
        fs::create_directories(dir / "art" / "more.json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // loadDirectory reads it.
        std::ofstream(dir / "art" / "more.json" / "good.json") << R"({"symbols": {"A": {}}})";
        c.make(dir / "art" / c.name);
        Library lib;
        try {
            lib.loadDirectory(dir);
            ADD_FAILURE() << "accepted " << c.name;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), (dir / "art").string() + "/" + c.expected);
        }
        // Removes links themselves without following them, so the looping link is no obstacle.
        fs::remove_all(dir);
    }
}

TEST(LibraryTest, ContentInFoldersAndBehindLinksLoads) {
    namespace fs = std::filesystem;
    fs::path dir = test_support::freshDataDir("library_test");
    fs::create_directories(dir / "art" / "more.json");
    std::ofstream(dir / "art" / "more.json" / "a.json") << R"({"symbols": {"A": {}}})";
    // The text file is to be read only through its link "b.json". Were it also loaded under its
    // own name, "B" would be defined twice and loading would throw.
    std::ofstream(dir / "b.txt") << R"({"symbols": {"B": {}}})";
    fs::create_symlink("b.txt", dir / "b.json");
    Library lib;
    lib.loadDirectory(dir);
    // "A" comes from the nested folder and "B" from behind the link.
    EXPECT_EQ(lib.size(), 2u);
    fs::remove_all(dir);
}

TEST(LibraryTest, ADuplicateSymbolNamesBothFiles) {
    Library lib;
    // Both texts go into the same library. The clash is reported by the second loadText, at the
    // place in the later file, and the message ends with the file that came first.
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
    // Each entry holds a symbol, the instance names leading down from it, and the labels wanted
    // there. The answers keep the order of the entries. "score" gives no message, since a text
    // field counts as a clip that is there, and in the second entry only "a3" is missing because
    // "Loader" has "a1".
    auto missing = lib.check({{"Root", {}, {"a1", "a2"}},
                              {"Root", {"loader"}, {"a1", "a3"}},
                              {"Root", {"ghost"}, {}},
                              {"Root", {"score"}, {}},
                              {"Level", {}, {}}});
    EXPECT_EQ(missing, (std::vector<std::string>{"missing label \"a2\" on \"Root\"",
                                                 "missing label \"a3\" on \"Root.loader\"",
                                                 "missing clip \"Root.ghost\"", "missing symbol \"Level\""}));
}

TEST(LibraryTest, CheckSaysEachMissingNameOnce) {
    Library lib;
    lib.loadText(R"({"symbols": {"Root": {"children": [{"name": "loader", "symbol": "Loader"}]}, "Loader": {}}})",
                 "shell.json");
    // The search stops at the first name that is missing: "Level" hides its "door" and "a1", and
    // "ghost" hides "inner". With the repeated "a2" also dropped, six entries leave four messages,
    // each at the position where it first came up.
    auto missing = lib.check({{"Level", {}, {}},
                              {"Level", {"door"}, {"a1"}},
                              {"Root", {"ghost"}, {}},
                              {"Root", {"ghost", "inner"}, {}},
                              {"Root", {"loader"}, {"a2"}},
                              {"Root", {"loader"}, {"a2", "a3"}}});
    EXPECT_EQ(missing, (std::vector<std::string>{"missing symbol \"Level\"", "missing clip \"Root.ghost\"",
                                                 "missing label \"a2\" on \"Root.loader\"",
                                                 "missing label \"a3\" on \"Root.loader\""}));
}

}  // namespace
