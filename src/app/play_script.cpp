/*
 * Turns the text of a play script into lines of words and runs them one by one against a game
 * session. Parsing refuses an unclosed quote or an impossible wait before a frame has run. Each
 * line is then matched to an entry of one command table, its argument count is checked, and the
 * entry's handler gets the words. Handlers answer with an empty string when the line held, else
 * with the reason, and the first reason ends the run. The help text and the Markdown table are
 * built from the same entries, so a command is added in one place.
 */
#include "app/play_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/game_session.h"
#include "platform/scene/op_binding.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/services/analytics/analytics.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/reachability.h"
#include "platform/ui/controller.h"
#include "platform/ui/layout.h"
#include "platform/ui/quit.h"
#include "platform/ui/widgets.h"

namespace app {
using platform::Button;
using platform::SceneObject;

// Quotes may open in the middle of a word and only switch the treatment of spaces and `#`: `a"b
// c"d` is the single word `ab cd`.
std::vector<std::string> splitWords(const std::string& line, bool* unclosedQuote) {
    std::vector<std::string> words;
    std::string word;
    bool inQuote = false, hasWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuote) {
            // Inside quotes a backslash escapes only a quote or another backslash; before anything
            // else it stays in the word, and outside quotes it is an ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuote = true;
            // Set at the opening quote, not at the first character, so that `""` gives an empty
            // word instead of none.
            hasWord = true;
        } else if (c == '#') {
            // An unquoted `#` ends the line even inside a word: `a#b` gives `a`, which is still
            // pushed after the loop.
            break;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (hasWord) words.push_back(word);
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord) words.push_back(word);
    if (unclosedQuote) *unclosedQuote = inQuote;
    return words;
}

namespace {

// A finite number; "inf", "nan" and overflowing text are not numbers of anything.
std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use, so comparing `end` with the end of the text is what refuses "12abc".
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Game time a wait may ask for: a day, far beyond any script, still a count of frames.
constexpr double kMaxWaitSeconds = 86400;

// Both bounds are allowed. NaN never gets as far as these comparisons, which it would pass,
// because parseNumber has refused it.
std::optional<double> parseSeconds(const std::string& s) {
    auto v = parseNumber(s);
    if (!v || *v < 0 || *v > kMaxWaitSeconds) return std::nullopt;
    return v;
}

// A line whose seconds can never be waited is a usage error before anything runs.
std::string secondsProblem(const std::vector<std::string>& words) {
    // The counts include the command's own name. A line with another count is let through here and
    // gets its usage message from execute; `wait-scene 3` has no timeout to check. `words` must
    // not be empty.
    const bool wait = words[0] == "wait" && words.size() == 2;
    const bool waitScene = words[0] == "wait-scene" && words.size() == 3;
    if ((wait || waitScene) && !parseSeconds(words.back()))
        return "seconds must be a number from 0 to 86400, not " + words.back();
    return {};
}

}  // namespace

// Stops at the first bad line and returns nothing; `error` may be null. A text without commands
// gives an empty list, which is not an error.
std::optional<std::vector<ScriptLine>> parseScript(const std::string& text, std::string* error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so that messages carry the line number an editor
        // shows.
        ++number;
        // getline removes only the line feed; the carriage return of a CRLF file would otherwise
        // end up in the text that messages and the trace print.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool unclosed = false;
        auto words = splitWords(raw, &unclosed);
        if (unclosed) {
            if (error) *error = "line " + std::to_string(number) + ": unclosed quote: " + raw;
            return std::nullopt;
        }
        // Lines that are blank or only a comment end here, which is why secondsProblem and execute
        // can read words[0].
        if (words.empty()) continue;
        if (const std::string why = secondsProblem(words); !why.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + raw + ": " + why;
            return std::nullopt;
        }
        lines.push_back({number, raw, std::move(words)});
    }
    return lines;
}

namespace {

// The whole word must be a decimal integer that fits an int: "1.5", "7x" and overflowing digits
// give nothing.
std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The order decides the type: `3` is an int, `3.0` a float, `abc` text. Integers too large for an
// int fall through to float. Quotes are gone by now, so `"3"` is an int as well.
platform::OpArg argFromWord(const std::string& w) {
    if (auto i = parseInt(w)) return *i;
    if (auto d = parseNumber(w)) return static_cast<float>(*d);
    return w;
}

// Walks depth first, a parent before its children, and that order is what @K counts in. An
// inactive object ends the descent, so nothing below it is collected.
void collectButtons(SceneObject& o, std::vector<Button*>& out) {
    if (!o.hierarchyActive()) return;
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) out.push_back(b);
    for (const auto& c : o.children()) collectButtons(*c, out);
}

// For failure messages: unlike collectButtons it goes on below inactive objects and also lists
// disabled buttons, so the reader sees that the button exists but could not be pressed.
void collectAllBound(SceneObject& o, const std::string& op, std::vector<std::string>& out) {
    if (auto* b = o.getComponent<Button>(); b && b->boundTo(op)) {
        // Built by appending: GCC 12 at -O3 mistakes `" " + std::string` here for an
        // overlapping copy (-Wrestrict).
        std::string line = o.path();
        if (!o.hierarchyActive()) line += " (inactive)";
        bool first = true;
        for (const auto& binding : b->onClick) {
            // A button may carry several bindings; the word `arg` is written once, then the
            // argument of each binding that calls `op`.
            if (!binding.calls(op)) continue;
            line.append(first ? " arg " : " ").append(platform::describeArg(binding.arg()));
            first = false;
        }
        out.push_back(std::move(line));
    }
    for (const auto& c : o.children()) collectAllBound(*c, op, out);
}

// The search starts at the parent, so a scroll view on the object itself does not count, and the
// nearest one above wins. Null when there is none or `o` is null.
platform::ScrollView* scrollViewAbove(SceneObject* o) {
    for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent()) {
        if (auto* s = p->getComponent<platform::ScrollView>()) return s;
    }
    return nullptr;
}

// The sign shows the object's own switch and "(inactive)" the state in the hierarchy, so `+ Name
// (inactive)` is an object that is itself on. Inactive branches are printed too.
void dumpTree(SceneObject& o, int depth, std::ostream& out) {
    out << std::string(depth * 2, ' ') << (o.ownActive() ? "+ " : "- ") << o.name()
        << (o.hierarchyActive() ? "" : " (inactive)");
    // Widgets also show where they sit, in click coordinates (y down from the top-left).
    if (platform::isUnderCanvas(o) && !o.getComponent<platform::Canvas>()) {
        // The rectangle's y is its lower edge, so the top edge is y + h before the conversion to
        // click coordinates. The printed numbers are cut to whole ones.
        const platform::Rect r = platform::canvasRectOf(o);
        const platform::Vec2 topLeft = platform::topLeftFromCanvas({r.x, r.y + r.h});
        out << "  [" << static_cast<int>(topLeft.x) << "," << static_cast<int>(topLeft.y) << " "
            << static_cast<int>(r.w) << "x" << static_cast<int>(r.h) << "]";
    }
    out << "\n";
    for (const auto& c : o.children()) dumpTree(*c, depth + 1, out);
}

}  // namespace

void ScriptRunner::frame() {
    session_.stepFixed();
}

void ScriptRunner::advance(double seconds) {
    const double step = session_.fixedStep();
    // A part of a step costs a whole frame, but the small slack keeps rounding noise from adding
    // one. With a step of 1/60, 0.01 s is 0.6 steps and runs 1 frame, a quotient of
    // 60.0000000000001 runs 60 and not 61, and 0 s runs none.
    const auto frames = static_cast<long long>(std::ceil(seconds / step - 1e-9));
    // A stop request cuts the wait short without failing this line; run sees the request before
    // the next one.
    for (long long i = 0; i < frames && !stopRequested(); ++i) frame();
}

std::filesystem::path ScriptRunner::screenshotPath(const std::string& file) const {
    const std::filesystem::path path(file);
    return path.is_absolute() ? path : session_.dataDir() / path;
}

namespace {

using Words = std::vector<std::string>;

// Returns null with `why` filled when nothing is at the path; on success `why` is left as it was.
SceneObject* objectAt(ScriptRunner& runner, const std::string& path, std::string& why) {
    SceneObject* o = runner.session().engine().findPath(path);
    if (!o) why = "no object at path " + path;
    return o;
}

// Serves both `press` and `try`. It reads the arguments, picks the K-th matching button, scrolls
// it into view, checks that a click would reach it and only then queues the click. With `required`
// false a missing or covered button is no failure, but a bad index, a surplus argument or an
// unknown operation still is.
std::string press(ScriptRunner& runner, const Words& words, bool required) {
    platform::Engine& engine = runner.session().engine();
    const std::string& op = words[1];
    std::optional<platform::OpArg> arg;
    size_t k = 0;
    for (size_t i = 2; i < words.size(); ++i) {
        // ARG and @K may come in either order, and the last of several @K counts. A lone `@` is
        // taken as ARG, while `@x` is refused as a bad index.
        if (words[i].size() > 1 && words[i][0] == '@') {
            auto n = parseInt(words[i].substr(1));
            if (!n || *n < 0) return "bad button index " + words[i];
            k = static_cast<size_t>(*n);
        } else if (!arg) {
            arg = argFromWord(words[i]);
        } else {
            return "usage: " + words[0] + " OP [ARG] [@K]";
        }
    }
    // Checked before looking for buttons, so that `try` does not quietly pass over a misspelt
    // operation.
    if (!platform::OpBinding::resolve(op)) return "unknown operation " + op;
    std::vector<Button*> buttons;
    for (SceneObject* root : engine.roots()) collectButtons(*root, buttons);
    std::vector<Button*> matching;
    for (Button* b : buttons) {
        if (b->boundTo(op, arg ? &*arg : nullptr)) matching.push_back(b);
    }
    // Shared end for a button that cannot be clicked. `try` still runs a frame, so the line takes
    // one frame of game time whether or not it clicked; `press` adds every button bound to the
    // operation to the reason.
    auto fail = [&](std::string why) -> std::string {
        if (!required) {
            runner.frame();
            return {};
        }
        std::vector<std::string> all;
        for (SceneObject* root : engine.roots()) collectAllBound(*root, op, all);
        why +=
            all.empty() ? "; no button at all is bound to " + op : "; buttons bound to " + op + ":";
        for (const std::string& b : all) why += "\n    " + b;
        return why;
    };
    // K counts from 0: with two matches @1 is the last that works and @2 fails. With no match the
    // default 0 fails here too, so the indexing below stays in range.
    if (k >= matching.size()) {
        return fail("found " + std::to_string(matching.size()) + " active button(s) bound to " +
                    op + (arg ? " with argument " + platform::describeArg(*arg) : "") +
                    ", none at index " + std::to_string(k));
    }
    Button* target = matching[k];
    // As a player would: scroll the button into view first.
    if (auto* scroll = scrollViewAbove(target->sceneObject()))
        scroll->reveal(*target->sceneObject());
    // Read after the scrolling, which can move the button; a centre taken earlier could be a stale
    // place.
    const platform::Vec2 centre = platform::canvasRectOf(*target->sceneObject()).center();
    // Asked before the hit test, so that the reason names the ad and not a widget of the scene.
    if (auto shown = platform::adnet::shownAdFormat()) {
        return fail("a full-screen " + *shown + " ad covers the screen and takes the click");
    }
    // The button that would get the click is compared, not the widget under the point; the widget
    // only serves to name what is in the way.
    const platform::HitResult hit = engine.input().hitTest(centre);
    if (hit.button != target) {
        const std::string taker =
            hit.widget ? hit.widget->path() : "nothing (the button shows no clickable image)";
        return fail("the button " + target->sceneObject()->path() +
                    " is covered: a click at its centre reaches " + taker);
    }
    // The click is only queued here; the frame that follows handles it, so the next script line
    // reads its effect.
    engine.input().queue({platform::PointerEvent::Kind::Click, centre});
    runner.frame();
    return {};
}

// Parsed again although parseScript has checked it, because execute can also be called with a line
// that did not come from there.
std::string waitSeconds(ScriptRunner& runner, const Words& w) {
    auto s = parseSeconds(w[1]);
    if (!s) return "wait needs a number of seconds from 0 to 86400";
    runner.advance(*s);
    return {};
}

std::string waitScene(ScriptRunner& runner, const Words& w) {
    platform::Engine& engine = runner.session().engine();
    auto index = parseInt(w[1]);
    auto timeout = w.size() == 3 ? parseSeconds(w[2]) : std::optional<double>(60);
    if (!index || !timeout) return "usage: wait-scene INDEX [TIMEOUT]";
    // The limit is in game time, not in real time. A timeout of 0 runs no frame and only checks
    // the present scene.
    const double until = engine.time() + *timeout;
    // The slack has the same purpose as in advance: a time that falls short of the limit by
    // rounding alone must not buy another frame.
    while (engine.activeSceneIndex() != *index && engine.time() < until - 1e-9 && !stopRequested())
        runner.frame();
    // The loop can end by arrival, by timeout or by a stop request, so the scene decides: reaching
    // it in the very last frame still holds.
    if (engine.activeSceneIndex() != *index) {
        return "scene " + w[1] + " was not reached within " + w[w.size() == 3 ? 2 : 1] +
               (w.size() == 3 ? "" : " (default 60)") + " s; the active scene is " +
               std::to_string(engine.activeSceneIndex());
    }
    return {};
}

// Clicks the bare point without asking what is there, so unlike `press` it also holds when the
// click hits nothing.
std::string click(ScriptRunner& runner, const Words& w) {
    auto x = parseNumber(w[1]), y = parseNumber(w[2]);
    if (!x || !y) return "click needs two numbers";
    const platform::Vec2 p =
        platform::canvasFromTopLeft({static_cast<float>(*x), static_cast<float>(*y)});
    runner.session().engine().input().queue({platform::PointerEvent::Kind::Click, p});
    runner.frame();
    return {};
}

std::string expectScene(ScriptRunner& runner, const Words& w) {
    auto index = parseInt(w[1]);
    if (!index) return "expect-scene needs a build index";
    const int active = runner.session().engine().activeSceneIndex();
    if (active != *index) return "the active scene is " + std::to_string(active);
    return {};
}

// Serves expect-active and expect-inactive. A missing object fails both, so absence does not count
// as inactive.
std::string expectActive(ScriptRunner& runner, const Words& w, bool wantActive) {
    std::string why;
    SceneObject* o = objectAt(runner, w[1], why);
    if (!o) return why;
    if (o->hierarchyActive() != wantActive)
        return std::string("it is ") + (wantActive ? "inactive" : "active");
    return {};
}

// The label must sit on the object itself, as children are not searched, and the whole text must
// be equal.
std::string expectText(ScriptRunner& runner, const Words& w) {
    std::string why;
    SceneObject* o = objectAt(runner, w[1], why);
    if (!o) return why;
    auto* label = o->getComponent<platform::TextLabel>();
    if (!label) return "the object has no text label";
    if (label->text != w[2]) return "the text is \"" + label->text + "\"";
    return {};
}

std::string expectPrefInt(ScriptRunner&, const Words& w) {
    auto v = parseInt(w[2]);
    if (!v) return "the value must be an integer";
    const int actual = platform::preferences().getInt(w[1]);
    return actual == *v ? std::string() : "the stored value is " + std::to_string(actual);
}

std::string setPrefInt(ScriptRunner& runner, const Words& w) {
    auto v = parseInt(w[2]);
    if (!v) return "the value must be an integer";
    // The frame runs even when storing failed; the outcome is kept and reported afterwards.
    const bool stored = platform::preferences().setInt(w[1], *v);
    runner.frame();
    return stored ? std::string() : "the value could not be stored (see the log)";
}

std::string expectPrefString(ScriptRunner&, const Words& w) {
    // Tells an unset key from a stored empty text: expecting `""` fails when nothing is stored.
    if (!platform::preferences().hasKey(w[1])) return "nothing is stored under " + w[1];
    const std::string actual = platform::preferences().getString(w[1]);
    return actual == w[2] ? std::string() : "the stored value is \"" + actual + "\"";
}

std::string setPrefString(ScriptRunner& runner, const Words& w) {
    const bool stored = platform::preferences().setString(w[1], w[2]);
    runner.frame();
    return stored ? std::string() : "the value could not be stored (see the log)";
}

std::string expectEvent(ScriptRunner&, const Words& w) {
    // The table's range of 1 to 3 arguments also lets a PARAM without its VALUE through, which
    // makes three words and is refused here.
    if (w.size() != 2 && w.size() != 4) return "usage: expect-event NAME [PARAM VALUE]";
    const bool handed = w.size() == 2 ? platform::analytics::wasEventHanded(w[1])
                                      : platform::analytics::wasEventHanded(w[1], w[2], w[3]);
    if (!handed) {
        std::string seen;
        // Lists what was handed over, so that a misspelt name or another parameter value shows in
        // the message.
        for (const auto& e : platform::analytics::handedEvents()) {
            seen += "\n    " + e.name +
                    (e.parameterName.empty() ? "" : " " + e.parameterName + "=" + e.parameterValue);
        }
        return "the event was not handed to analytics" +
               (seen.empty() ? std::string("; none was") : "; handed:" + seen);
    }
    return {};
}

// The word is parsed before the override, so a wrong one changes nothing and runs no frame.
std::string network(ScriptRunner& runner, const Words& w) {
    auto r = platform::parseReachability(w[1]);
    if (!r) return "usage: network none|carrier|local";
    platform::overrideReachability(*r);
    runner.frame();
    return {};
}

std::string expectAd(ScriptRunner&, const Words& w) {
    auto shown = platform::adnet::shownAdFormat();
    if (!shown) return "no full-screen ad is on screen";
    if (*shown != w[1]) return "the ad on screen is " + *shown;
    return {};
}

std::string expectNoAd(ScriptRunner&, const Words&) {
    if (auto shown = platform::adnet::shownAdFormat())
        return "a full-screen " + *shown + " ad is on screen";
    return {};
}

std::string screenshot(ScriptRunner& runner, const Words& w) {
    const std::filesystem::path file = runner.screenshotPath(w[1]);
    std::string why;
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error code keeps this call from throwing; a folder that could not be made shows up
        // as the failed write below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!runner.session().screenshot(file, &why)) return "could not write the screenshot: " + why;
    return {};
}

// Runs no frame, so it prints the state the previous line left. Without PATH each root is printed
// as a tree of its own.
std::string dump(ScriptRunner& runner, const Words& w) {
    if (w.size() == 2) {
        std::string why;
        SceneObject* o = objectAt(runner, w[1], why);
        if (!o) return why;
        dumpTree(*o, 0, std::cout);
    } else {
        for (SceneObject* root : runner.session().engine().roots()) dumpTree(*root, 0, std::cout);
    }
    std::cout.flush();
    return {};
}

std::string key(ScriptRunner& runner, const Words& w) {
    // `key ""` has the right number of words, so the empty name has to be caught here.
    if (w[1].empty()) return "usage: key NAME";
    runner.session().engine().input().queueKey(w[1]);
    runner.frame();
    return {};
}

// The first use plugs the pad in and takes three frames: idle, held, let go. Once it is attached a
// line takes two.
std::string pad(ScriptRunner& runner, const Words& w) {
    std::string why;
    if (!runner.session().ensureControllers(&why)) return why;
    if (!platform::virtualPadAttached()) {
        // Plugged in with nothing held, and seen by a frame, before its first press.
        if (!platform::setVirtualPad(w[1], false, &why)) return why;
        runner.frame();
    }
    if (!platform::setVirtualPad(w[1], true, &why)) return why;
    runner.frame();
    // Let go only after a frame has seen it held. The frame after this sees the release, so the
    // same control on the next line is a new press.
    platform::setVirtualPad(w[1], false, &why);
    runner.frame();
    return {};
}

// Compares the object itself, not its path, and names the button that has the focus when it is
// another one.
std::string expectFocus(ScriptRunner& runner, const Words& w) {
    std::string why;
    SceneObject* o = objectAt(runner, w[1], why);
    if (!o) return why;
    const Button* focused = runner.session().engine().input().focus().focused();
    if (focused && focused->sceneObject() == o) return {};
    return "the focus is on " + (focused ? focused->sceneObject()->path() : std::string("nothing"));
}

// A command's name in words: "ad close" is two.
size_t nameWords(const ScriptCommand& c) {
    // Counts spaces, so names in the command table must have exactly one space between their
    // words.
    return static_cast<size_t>(std::count(c.name, c.name + std::strlen(c.name), ' ')) + 1;
}

// Compares only the leading words; what follows them are arguments. A line shorter than the name
// does not match, so `ad` alone is not `ad close`.
bool matches(const ScriptCommand& c, const Words& w) {
    std::istringstream name(c.name);
    std::string part;
    for (size_t i = 0; name >> part; ++i) {
        if (i >= w.size() || w[i] != part) return false;
    }
    return true;
}

std::string firstWord(const ScriptCommand& c) {
    const char* space = std::strchr(c.name, ' ');
    return space ? std::string(c.name, space) : std::string(c.name);
}

std::string usageOf(const ScriptCommand& c) {
    // `arguments` must not be null: a command without arguments has an empty string, and its usage
    // is then the bare name.
    return *c.arguments ? std::string(c.name) + " " + c.arguments : std::string(c.name);
}

}  // namespace

// The argument limits leave out the words of the name. Handlers read their required words without
// checking the count, so a minimum may only be lowered together with its handler. Handlers are
// plain function pointers, so a lambda here cannot capture anything.
const std::vector<ScriptCommand>& scriptCommands() {
    // Waiting runs frames of game time; the commands that act (press, click, set-pref-*,
    // network, ad) run one frame, so that what they cause has happened before the next line.
    static const std::vector<ScriptCommand> commands = {
        {"wait", "SECONDS", "run SECONDS of game time (0 to 86400)", 1, 1, waitSeconds},
        {"wait-scene", "INDEX [TIMEOUT]",
         "run frames until scene INDEX is the active scene; fail after TIMEOUT seconds "
         "(default 60)",
         1, 2, waitScene},
        {"press", "OP [ARG] [@K]",
         "click the centre of the K-th (from 0) active button bound to OP (with argument ARG), "
         "scrolled into view; fail when there is none or something covers it",
         1, 3, [](ScriptRunner& r, const Words& w) { return press(r, w, true); }},
        {"try", "OP [ARG] [@K]", "press, but when there is no such button just run a frame", 1, 3,
         [](ScriptRunner& r, const Words& w) { return press(r, w, false); }},
        {"click", "X Y", "click the point X, Y of the 1080x1920 canvas (y down from the top)", 2, 2,
         click},
        {"expect-scene", "INDEX", "the active scene is INDEX of build.json", 1, 1, expectScene},
        {"expect-active", "PATH", "the object at PATH is active in the hierarchy", 1, 1,
         [](ScriptRunner& r, const Words& w) { return expectActive(r, w, true); }},
        {"expect-inactive", "PATH", "the object at PATH is not active in the hierarchy", 1, 1,
         [](ScriptRunner& r, const Words& w) { return expectActive(r, w, false); }},
        {"expect-text", "PATH TEXT", "the text label of the object at PATH shows TEXT", 2, 2,
         expectText},
        {"expect-pref-int", "KEY VALUE", "the preference KEY holds the integer VALUE (0 if unset)",
         2, 2, expectPrefInt},
        {"expect-pref-string", "KEY VALUE", "the preference KEY holds the text VALUE", 2, 2,
         expectPrefString},
        {"set-pref-int", "KEY VALUE", "store the integer VALUE under the preference KEY", 2, 2,
         setPrefInt},
        {"set-pref-string", "KEY VALUE", "store the text VALUE under the preference KEY", 2, 2,
         setPrefString},
        {"expect-log", "TEXT", "a line of this run's log contains TEXT", 1, 1,
         [](ScriptRunner&, const Words& w) {
             return platform::log::contains(w[1]) ? std::string() : "no log line contains it";
         }},
        {"expect-no-log", "TEXT", "no line of this run's log contains TEXT", 1, 1,
         [](ScriptRunner&, const Words& w) {
             return platform::log::contains(w[1]) ? "a log line contains it" : std::string();
         }},
        {"expect-event", "NAME [PARAM VALUE]",
         "the analytics event NAME (with parameter PARAM=VALUE) was handed to analytics", 1, 3,
         expectEvent},
        {"network", "none|carrier|local",
         "pretend the network is unreachable, reached by carrier data, or by a local network", 1, 1,
         network},
        {"ad close", "", "close the full-screen ad on screen, as its close button would", 0, 0,
         [](ScriptRunner& r, const Words&) {
             // The handler gives no reason back, so the line itself does not fail; a script that
             // depends on an ad being shown says so with expect-ad first.
             platform::adnet::closeShownAd();
             r.frame();
             return std::string();
         }},
        {"ad reward", "", "watch the rewarded ad on screen to its end: the reward is earned", 0, 0,
         [](ScriptRunner& r, const Words&) {
             platform::adnet::rewardShownAd();
             r.frame();
             return std::string();
         }},
        {"expect-ad", "FORMAT", "a full-screen ad of FORMAT (interstitial, rewarded, ...) is shown",
         1, 1, expectAd},
        {"expect-no-ad", "", "no full-screen ad is on screen", 0, 0, expectNoAd},
        {"screenshot", "FILE",
         "draw the frame and write it as PNG; a relative FILE lands in the run's data folder", 1, 1,
         screenshot},
        {"dump", "[PATH]", "print the object tree (under PATH) with the widgets' places", 0, 1,
         dump},
        {"key", "NAME",
         "press the key NAME as the keyboard gives it (Tab, Shift+Tab, Up, Return, Space, "
         "Escape, Ctrl+Z, F12, ...)",
         1, 1, key},
        {"pad", "CONTROL",
         "press and let go of CONTROL of a virtual game controller (up, down, left, right, a, b, "
         "start, lb, rb, stick-up, stick-down, stick-left, stick-right)",
         1, 1, pad},
        {"expect-focus", "PATH", "the keyboard and controller focus is on the button at PATH", 1, 1,
         expectFocus},
    };
    return commands;
}

std::string scriptUsage() {
    std::string out =
        "Play-script commands (one a line, # starts a comment, \"quotes\" group words):\n";
    for (const ScriptCommand& c : scriptCommands()) {
        std::string usage = "  " + usageOf(c);
        // Fills the usage to column 36 but keeps at least two spaces: `wait SECONDS` with its
        // indent is 14 long and grows to 36, one of 35 grows to 37.
        usage.resize(std::max<size_t>(usage.size() + 2, 36), ' ');
        out.append(usage).append(c.meaning).append("\n");
    }
    return out;
}

std::string scriptReferenceTable() {
    std::string out = "| command | meaning |\n|---|---|\n";
    for (const ScriptCommand& c : scriptCommands()) {
        std::string meaning = c.meaning;
        // A bar inside a cell would end it.
        std::string usage;
        // Only the usage is escaped, `none|carrier|local` becoming `none\|carrier\|local`; a
        // meaning goes in as it is and must not contain a bar.
        for (char ch : usageOf(c)) usage += ch == '|' ? std::string("\\|") : std::string(1, ch);
        out.append("| `").append(usage).append("` | ").append(meaning).append(" |\n");
    }
    return out;
}

std::string ScriptRunner::execute(const ScriptLine& line) {
    const Words& w = line.words;
    // The longest name that matches wins ("ad close" before a plain "ad").
    const ScriptCommand* best = nullptr;
    for (const ScriptCommand& c : scriptCommands()) {
        // Strictly longer, so of two names with the same number of words the earlier entry wins.
        if (matches(c, w) && (!best || nameWords(c) > nameWords(*best))) best = &c;
    }
    // A known first word with a wrong second one, such as `ad open`, gets the usages that share
    // it: "usage: ad close | ad reward". Only a first word no command has gets the list of names.
    if (!best) {
        std::string usages, names;
        for (const ScriptCommand& c : scriptCommands()) {
            // Appended piece by piece: GCC 12 at -O2 and above mistakes `" " + std::string`
            // for an overlapping copy (-Wrestrict).
            if (firstWord(c) == w[0]) usages.append(usages.empty() ? "" : " | ").append(usageOf(c));
            std::string listed = " ";
            listed.append(firstWord(c)).append(",");
            // The space before and the comma after make this a search for whole names: `ad` is not
            // found inside `pad`, and its two entries are listed once.
            if (names.find(listed) == std::string::npos) names += listed;
        }
        if (!usages.empty()) return "usage: " + usages;
        names.pop_back();
        return "unknown command " + w[0] + "; the commands are" + names +
               " (shaadi --script-help says what each does)";
    }
    // A match needs at least as many words as the name has, so this unsigned subtraction cannot
    // wrap: `ad close` gives 0, `press OP 3` gives 2.
    const size_t args = w.size() - nameWords(*best);
    if (args < best->minArgs || args > best->maxArgs) return "usage: " + usageOf(*best);
    return best->handler(*this, w);
}

// Stops at the first line that fails. When all held, or there were none, the default result says
// ok.
ScriptResult ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& label) {
    for (const ScriptLine& line : lines) {
        // Asked before a line and not after the last, so a script whose final line quits the game
        // still succeeds.
        if (stopRequested())
            return {false, line.number,
                    label + ":" + std::to_string(line.number) + ": " +
                        (platform::quitRequested() ? "the player quit the game before this line"
                                                   : "stopped by a signal")};
        const std::string why = execute(line);
        if (!why.empty()) {
            return {false, line.number,
                    label + ":" + std::to_string(line.number) + ": " + line.text + ": " + why};
        }
        // Printed only once the line has held, and flushed at once so that progress shows while
        // the script runs.
        if (trace_) std::cout << line.text << std::endl;
    }
    return {};
}

}  // namespace app
