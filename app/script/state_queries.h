#pragma once
// The questions a test can ask a running session, with the scenario runner's words and
// answers: the runner's `expect`, `until` and `print` ask them, and so does the browser's
// page-test hook. One table of names and arities; clip paths as the scenario language
// writes them ("level.PAN_MC.CONT_MC.md1" from the level clip, anything else from the root).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"

namespace app {

struct QueryError {
    std::string message;
};

// What the host remembers beside the session.
struct QueryContext {
    Session& session;
    const std::vector<std::string>& earlierLog;  // debug log of sessions ended before this one
    const std::string& lastUrl;                  // the last address the game opened
    int soundPlays = 0;
};

// One query: how many words it takes after its name, whether the first of them is a clip
// number the game is handed as a plain whole number, and how it is answered. Queries with
// no answer of their own are the game's state, which the game answers.
struct Query {
    int arity = 0;
    bool numbered = false;
    std::string (*answer)(const QueryContext& context, const std::vector<std::string>& args) = nullptr;
};

// Every query by name.
const std::map<std::string, Query>& queries();
const Query* queryNamed(const std::string& name);

// The answer as text; throws QueryError for a clip path that names no clip.
std::string answerQuery(const QueryContext& context, const std::string& name, const std::vector<std::string>& args);

// A whole query as one line of words ("label level.PAN_MC"); throws QueryError when the
// query is unknown, lacks words or has words left over.
std::string answerQueryLine(const QueryContext& context, const std::string& line);

// The clip at a path, or null.
platform::Clip* findClip(Session& session, const std::string& path);
// Where a tap on the clip lands: the centre of its bounds' part on the stage.
platform::Point tapPoint(const platform::Clip& clip);

// Numbers as the runner shows them: whole numbers without a decimal point.
std::string numberText(double v);

}  // namespace app
