#pragma once
// Reading JSON text from files we do not trust: scenes, settings, tables. nlohmann's parser
// is iterative, but copying, comparing or printing a value recurses, so text that nests too
// deeply is refused before any value is built. A failure names the JSON pointer where the
// text went wrong (the value being read when the parser stopped), not just a byte offset.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// Deeper than any scene the game ships (an object tree 64 levels deep is 130 levels of JSON).
inline constexpr int kMaxJsonDepth = 200;

struct JsonProblem {
    std::string pointer;  // "/objects/3/size/0", "/" for the whole text
    std::string what;     // "not valid JSON (byte 120): ...", "the number 1e400 is out of range"
};

// Parses `text` into `out`. False with `problem` set when the text is not JSON, nests more
// than `maxDepth` levels or holds a number that does not fit a double. Throws nothing.
bool parseJsonText(std::string_view text, nlohmann::json& out, JsonProblem& problem,
                   int maxDepth = kMaxJsonDepth);

// One key as a JSON pointer token.
std::string jsonPointerToken(std::string_view key);

// `text` without the spaces between its tokens (strings kept as written; a space is kept
// between two words, so "1 2" stays two numbers). Returns the deepest nesting of arrays and
// objects, counted without parsing (strings are skipped), so that it costs no recursion. JSON
// text gives the same values compacted as written.
int compactJsonText(std::string_view text, std::string& out);

}  // namespace platform
