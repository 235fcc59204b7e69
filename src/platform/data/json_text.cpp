#include "platform/data/json_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

using nlohmann::json;

// Follows the parser through the text, keeping the pointer of the value it is at, and stops at
// the first problem: a syntax error, a number out of range, or nesting beyond the limit.
class Locator : public nlohmann::json_sax<json> {
  public:
    explicit Locator(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t v, const string_t& text) override {
        if (!std::isfinite(v)) return stop("the number " + text + " is out of range");
        return value();
    }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        Level& l = levels_.back();
        l.key = k;
        l.hasKey = true;
        l.keyUsed = false;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." -> the tail.
        if (const size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        if (what.starts_with("parse error at line ")) {
            if (const size_t at = what.find(": "); at != std::string::npos)
                what = what.substr(at + 2);
        }
        if (e.id == 406) {
            // "number overflow parsing '1e400'"
            const size_t open = what.find('\''), close = what.rfind('\'');
            const std::string number =
                open < close ? what.substr(open + 1, close - open - 1) : std::string("here");
            problem_ = {pointer(true), "the number " + number + " is out of range"};
        } else {
            problem_ = {pointer(true),
                        "not valid JSON (byte " + std::to_string(position) + "): " + what};
        }
        return false;
    }

    const JsonProblem& problem() const { return problem_; }

  private:
    struct Level {
        bool array = false;
        size_t count = 0;  // array: values begun so far
        std::string key;   // object: the last key read
        bool hasKey = false;
        bool keyUsed = false;  // a value has begun under that key
    };

    // The pointer of the value in progress. With `pending`, the innermost level points at the
    // value about to be read (the one the parser choked on) rather than the last one begun.
    std::string pointer(bool pending) const {
        std::string p;
        for (size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            const bool innermost = pending && i + 1 == levels_.size();
            // Appended piece by piece: GCC 12 at -O2 and above mistakes `"/" + std::string`
            // here for an overlapping copy (-Wrestrict).
            if (l.array) {
                if (innermost)
                    p.append("/").append(std::to_string(l.count));
                else if (l.count > 0)
                    p.append("/").append(std::to_string(l.count - 1));
            } else if (l.hasKey && !(innermost && l.keyUsed)) {
                p.append("/").append(jsonPointerToken(l.key));
            }
        }
        return p.empty() ? "/" : p;
    }

    // A value (scalar or container) begins at the current position.
    void advance() {
        if (levels_.empty()) return;
        Level& l = levels_.back();
        if (l.array)
            ++l.count;
        else
            l.keyUsed = true;
    }
    bool value() {
        advance();
        return true;
    }
    bool open(bool array) {
        advance();
        if (static_cast<int>(levels_.size()) >= maxDepth_) {
            problem_ = {pointer(false),
                        "nests deeper than " + std::to_string(maxDepth_) + " levels"};
            return false;
        }
        levels_.push_back({array, 0, {}, false, false});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    bool stop(const std::string& what) {
        problem_ = {pointer(true), what};
        return false;
    }

    int maxDepth_;
    std::vector<Level> levels_;
    JsonProblem problem_{"/", "not valid JSON"};
};

}  // namespace

std::string jsonPointerToken(std::string_view key) {
    // '~' as "~0" and '/' as "~1".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

namespace {
bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// A character that ends or starts a token on its own: around these, spaces mean nothing.
bool delimits(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',' || c == '"';
}
}  // namespace

int compactJsonText(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    int depth = 0, deepest = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // A string as written, escapes and all, up to its closing quote.
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (isJsonSpace(c)) {
            size_t end = i + 1;
            while (end < text.size() && isJsonSpace(text[end])) ++end;
            // Between two words ("1 2", "tr ue") a space still separates them, so text that
            // is not JSON does not become JSON.
            if (!out.empty() && end < text.size() && !delimits(out.back()) && !delimits(text[end]))
                out.push_back(' ');
            i = end;
            continue;
        }
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        if (c == ']' || c == '}') --depth;
        out.push_back(c);
        ++i;
    }
    return deepest;
}

bool parseJsonText(std::string_view text, json& out, JsonProblem& problem, int maxDepth) {
    // Scene files are written indented; the parser reads the same values faster without the
    // spaces. A failure is located in the text as written, so its byte offsets stay true.
    std::string compact;
    if (compactJsonText(text, compact) <= maxDepth) {
        try {
            out = json::parse(compact);
            return true;
        } catch (const json::exception&) {
            // Located below.
        }
    }
    Locator locator(maxDepth);
    json::sax_parse(text, &locator);
    problem = locator.problem();
    return false;
}

}  // namespace platform
