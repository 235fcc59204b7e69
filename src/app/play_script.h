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

class ScriptRunner {
  public:
    ScriptRunner(GameSession& session, bool trace) : session_(session), trace_(trace) {}
    ScriptResult run(const std::vector<ScriptLine>& lines, const std::string& label);
    // Runs one line; an empty string when it held, else why not.
    std::string execute(const ScriptLine& line);

  private:
    std::string press(const std::vector<std::string>& words, bool required);
    // `key NAME`: a key as the keyboard gives it ("Tab", "Shift+Tab", "Return", "Ctrl+Z").
    std::string key(const std::vector<std::string>& words);
    // `pad CONTROL`: a press and release of a control of the virtual controller.
    std::string pad(const std::vector<std::string>& words);
    void advance(double seconds);
    void frame();

    GameSession& session_;
    bool trace_;
    bool padPlugged_ = false;
};

}  // namespace app
