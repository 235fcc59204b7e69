#pragma once
// Play scripts: one command a line, `#` comments, double-quoted strings. A line that acts
// takes effect in the next frame, and that frame has run before the following line;
// expectations read the state the last frame left.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

class GameSession;

struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;
};

// Splits a script into lines of words; nothing when a line has an unclosed quote (`error`).
std::optional<std::vector<ScriptLine>> parseScript(const std::string& text, std::string* error);
std::vector<std::string> splitWords(const std::string& line, bool* unclosedQuote);

struct ScriptResult {
    bool ok = true;
    int failedLine = 0;
    std::string message;  // "<file>:<line>: <line text>: <why>"
};

class ScriptRunner;

// One play-script command. `name` is the line's first word, or its first two for a command
// with a sub-word ("ad close"); `arguments` is what follows, as its usage shows it; `handler`
// gets the whole line's words once their count is within [minArgs, maxArgs] and returns an
// empty string when the line held, else why not.
struct ScriptCommand {
    const char* name;
    const char* arguments;
    const char* meaning;
    size_t minArgs;
    size_t maxArgs;
    std::string (*handler)(ScriptRunner& runner, const std::vector<std::string>& words);
};

// Every command a play script may use, in the order the usage lists them.
const std::vector<ScriptCommand>& scriptCommands();
// The commands with their arguments and meanings, one a line (`shaadi --script-help`).
std::string scriptUsage();
// The same as the rows of a Markdown table, as docs/play-scripts.md shows them.
std::string scriptReferenceTable();

class ScriptRunner {
  public:
    ScriptRunner(GameSession& session, bool trace) : session_(session), trace_(trace) {}
    ScriptResult run(const std::vector<ScriptLine>& lines, const std::string& label);
    // Runs one line; an empty string when it held, else why not.
    std::string execute(const ScriptLine& line);

    // For the commands' handlers.
    GameSession& session() { return session_; }
    // Runs one frame; `advance` runs the frames of `seconds` of game time.
    void frame();
    void advance(double seconds);
    // Where a relative screenshot path of the script lands: under the run's data folder.
    std::filesystem::path screenshotPath(const std::string& file) const;

  private:
    GameSession& session_;
    bool trace_;
};

}  // namespace app
