#include "app/play_script.h"

#include <charconv>
#include <cmath>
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
#include "platform/ui/quit.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace app {
using platform::Button;
using platform::SceneObject;

std::vector<std::string> splitWords(const std::string& line, bool* unclosedQuote) {
    std::vector<std::string> words;
    std::string word;
    bool inQuote = false, hasWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuote = true;
            hasWord = true;
        } else if (c == '#') {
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
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Game time a wait may ask for: a day, far beyond any script, still a count of frames.
constexpr double kMaxWaitSeconds = 86400;

std::optional<double> parseSeconds(const std::string& s) {
    auto v = parseNumber(s);
    if (!v || *v < 0 || *v > kMaxWaitSeconds) return std::nullopt;
    return v;
}

// A line whose seconds can never be waited is a usage error before anything runs.
std::string secondsProblem(const std::vector<std::string>& words) {
    const bool wait = words[0] == "wait" && words.size() == 2;
    const bool waitScene = words[0] == "wait-scene" && words.size() == 3;
    if ((wait || waitScene) && !parseSeconds(words.back()))
        return "seconds must be a number from 0 to 86400, not " + words.back();
    return {};
}

}  // namespace

std::optional<std::vector<ScriptLine>> parseScript(const std::string& text, std::string* error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        bool unclosed = false;
        auto words = splitWords(raw, &unclosed);
        if (unclosed) {
            if (error) *error = "line " + std::to_string(number) + ": unclosed quote: " + raw;
            return std::nullopt;
        }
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

std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

platform::OpArg argFromWord(const std::string& w) {
    if (auto i = parseInt(w)) return *i;
    if (auto d = parseNumber(w)) return static_cast<float>(*d);
    return w;
}

void collectButtons(SceneObject& o, std::vector<Button*>& out) {
    if (!o.hierarchyActive()) return;
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) out.push_back(b);
    for (const auto& c : o.children()) collectButtons(*c, out);
}

void collectAllBound(SceneObject& o, const std::string& op, std::vector<std::string>& out) {
    if (auto* b = o.getComponent<Button>(); b && b->boundTo(op)) {
        // Built by appending: GCC 12 at -O3 mistakes `" " + std::string` here for an
        // overlapping copy (-Wrestrict).
        std::string line = o.path();
        if (!o.hierarchyActive()) line += " (inactive)";
        bool first = true;
        for (const auto& binding : b->onClick) {
            if (!binding.calls(op)) continue;
            line.append(first ? " arg " : " ").append(platform::describeArg(binding.arg()));
            first = false;
        }
        out.push_back(std::move(line));
    }
    for (const auto& c : o.children()) collectAllBound(*c, op, out);
}

platform::ScrollView* scrollViewAbove(SceneObject* o) {
    for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent()) {
        if (auto* s = p->getComponent<platform::ScrollView>()) return s;
    }
    return nullptr;
}

void dumpTree(SceneObject& o, int depth, std::ostream& out) {
    out << std::string(depth * 2, ' ') << (o.ownActive() ? "+ " : "- ") << o.name()
        << (o.hierarchyActive() ? "" : " (inactive)");
    // Widgets also show where they sit, in click coordinates (y down from the top-left).
    if (platform::isUnderCanvas(o) && !o.getComponent<platform::Canvas>()) {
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
    const auto frames = static_cast<long long>(std::ceil(seconds / step - 1e-9));
    for (long long i = 0; i < frames && !stopRequested(); ++i) frame();
}

std::string ScriptRunner::press(const std::vector<std::string>& words, bool required) {
    platform::Engine& engine = session_.engine();
    if (words.size() < 2) return "usage: " + words[0] + " OP [ARG] [@K]";
    const std::string& op = words[1];
    std::optional<platform::OpArg> arg;
    size_t k = 0;
    for (size_t i = 2; i < words.size(); ++i) {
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
    if (!platform::OpBinding::resolve(op)) return "unknown operation " + op;
    std::vector<Button*> buttons;
    for (SceneObject* root : engine.roots()) collectButtons(*root, buttons);
    std::vector<Button*> matching;
    for (Button* b : buttons) {
        if (b->boundTo(op, arg ? &*arg : nullptr)) matching.push_back(b);
    }
    auto fail = [&](std::string why) -> std::string {
        if (!required) {
            frame();
            return {};
        }
        std::vector<std::string> all;
        for (SceneObject* root : engine.roots()) collectAllBound(*root, op, all);
        why +=
            all.empty() ? "; no button at all is bound to " + op : "; buttons bound to " + op + ":";
        for (const std::string& b : all) why += "\n    " + b;
        return why;
    };
    if (k >= matching.size()) {
        return fail("found " + std::to_string(matching.size()) + " active button(s) bound to " +
                    op + (arg ? " with argument " + platform::describeArg(*arg) : "") +
                    ", none at index " + std::to_string(k));
    }
    Button* target = matching[k];
    // As a player would: scroll the button into view first.
    if (auto* scroll = scrollViewAbove(target->sceneObject()))
        scroll->reveal(*target->sceneObject());
    const platform::Vec2 centre = platform::canvasRectOf(*target->sceneObject()).center();
    if (auto shown = platform::adnet::shownAdFormat()) {
        return fail("a full-screen " + *shown + " ad covers the screen and takes the click");
    }
    const platform::HitResult hit = engine.input().hitTest(centre);
    if (hit.button != target) {
        const std::string taker =
            hit.widget ? hit.widget->path() : "nothing (the button shows no clickable image)";
        return fail("the button " + target->sceneObject()->path() +
                    " is covered: a click at its centre reaches " + taker);
    }
    engine.input().queue({platform::PointerEvent::Kind::Click, centre});
    frame();
    return {};
}

std::string ScriptRunner::key(const std::vector<std::string>& words) {
    if (words.size() != 2 || words[1].empty()) return "usage: key NAME";
    session_.engine().input().queueKey(words[1]);
    frame();
    return {};
}

std::string ScriptRunner::pad(const std::vector<std::string>& words) {
    if (words.size() != 2) return "usage: pad CONTROL";
    std::string why;
    if (!session_.ensureControllers(&why)) return why;
    if (!padPlugged_) {
        // Plugged in with nothing held, and seen by a frame, before its first press.
        if (!platform::setVirtualPad(words[1], false, &why)) return why;
        frame();
        padPlugged_ = true;
    }
    if (!platform::setVirtualPad(words[1], true, &why)) return why;
    frame();
    platform::setVirtualPad(words[1], false, &why);
    frame();
    return {};
}

std::string ScriptRunner::execute(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    platform::Engine& engine = session_.engine();
    auto need = [&](size_t n, const char* usage) -> std::string {
        return w.size() == n ? std::string() : std::string("usage: ") + usage;
    };
    auto objectAt = [&](const std::string& path, std::string& why) -> SceneObject* {
        SceneObject* o = engine.findPath(path);
        if (!o) why = "no object at path " + path;
        return o;
    };

    if (cmd == "wait") {
        if (auto u = need(2, "wait SECONDS"); !u.empty()) return u;
        auto s = parseSeconds(w[1]);
        if (!s) return "wait needs a number of seconds from 0 to 86400";
        advance(*s);
        return {};
    }
    if (cmd == "wait-scene") {
        if (w.size() < 2 || w.size() > 3) return "usage: wait-scene INDEX [TIMEOUT]";
        auto index = parseInt(w[1]);
        auto timeout = w.size() == 3 ? parseSeconds(w[2]) : std::optional<double>(60);
        if (!index || !timeout) return "usage: wait-scene INDEX [TIMEOUT]";
        const double until = engine.time() + *timeout;
        while (engine.activeSceneIndex() != *index && engine.time() < until - 1e-9 &&
               !stopRequested())
            frame();
        if (engine.activeSceneIndex() != *index) {
            return "scene " + w[1] + " was not reached within " + w[w.size() == 3 ? 2 : 1] +
                   (w.size() == 3 ? "" : " (default 60)") + " s; the active scene is " +
                   std::to_string(engine.activeSceneIndex());
        }
        return {};
    }
    if (cmd == "press" || cmd == "try") return press(w, cmd == "press");
    if (cmd == "key") return key(w);
    if (cmd == "expect-focus") {
        if (auto u = need(2, "expect-focus PATH"); !u.empty()) return u;
        std::string why;
        SceneObject* o = objectAt(w[1], why);
        if (!o) return why;
        const Button* focused = engine.input().focus().focused();
        if (focused && focused->sceneObject() == o) return {};
        return "the focus is on " + (focused ? focused->sceneObject()->path() : std::string("nothing"));
    }
    if (cmd == "pad") return pad(w);
    if (cmd == "click") {
        if (auto u = need(3, "click X Y"); !u.empty()) return u;
        auto x = parseNumber(w[1]), y = parseNumber(w[2]);
        if (!x || !y) return "click needs two numbers";
        const platform::Vec2 p =
            platform::canvasFromTopLeft({static_cast<float>(*x), static_cast<float>(*y)});
        engine.input().queue({platform::PointerEvent::Kind::Click, p});
        frame();
        return {};
    }
    if (cmd == "expect-scene") {
        if (auto u = need(2, "expect-scene INDEX"); !u.empty()) return u;
        auto index = parseInt(w[1]);
        if (!index) return "expect-scene needs a build index";
        if (engine.activeSceneIndex() != *index)
            return "the active scene is " + std::to_string(engine.activeSceneIndex());
        return {};
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        if (auto u = need(2, "expect-active PATH"); !u.empty()) return u;
        std::string why;
        SceneObject* o = objectAt(w[1], why);
        if (!o) return why;
        const bool wantActive = cmd == "expect-active";
        if (o->hierarchyActive() != wantActive)
            return std::string("it is ") + (wantActive ? "inactive" : "active");
        return {};
    }
    if (cmd == "expect-text") {
        if (auto u = need(3, "expect-text PATH TEXT"); !u.empty()) return u;
        std::string why;
        SceneObject* o = objectAt(w[1], why);
        if (!o) return why;
        auto* label = o->getComponent<platform::TextLabel>();
        if (!label) return "the object has no text label";
        if (label->text != w[2]) return "the text is \"" + label->text + "\"";
        return {};
    }
    if (cmd == "expect-pref-int" || cmd == "set-pref-int") {
        if (auto u = need(3, (cmd + " KEY VALUE").c_str()); !u.empty()) return u;
        auto v = parseInt(w[2]);
        if (!v) return "the value must be an integer";
        if (cmd == "set-pref-int") {
            const bool stored = platform::preferences().setInt(w[1], *v);
            frame();
            return stored ? std::string() : "the value could not be stored (see the log)";
        }
        const int actual = platform::preferences().getInt(w[1]);
        return actual == *v ? std::string() : "the stored value is " + std::to_string(actual);
    }
    if (cmd == "expect-pref-string" || cmd == "set-pref-string") {
        if (auto u = need(3, (cmd + " KEY VALUE").c_str()); !u.empty()) return u;
        if (cmd == "set-pref-string") {
            const bool stored = platform::preferences().setString(w[1], w[2]);
            frame();
            return stored ? std::string() : "the value could not be stored (see the log)";
        }
        if (!platform::preferences().hasKey(w[1])) return "nothing is stored under " + w[1];
        const std::string actual = platform::preferences().getString(w[1]);
        return actual == w[2] ? std::string() : "the stored value is \"" + actual + "\"";
    }
    if (cmd == "expect-log" || cmd == "expect-no-log") {
        if (auto u = need(2, (cmd + " TEXT").c_str()); !u.empty()) return u;
        const bool found = platform::log::contains(w[1]);
        if (cmd == "expect-log" && !found) return "no log line contains it";
        if (cmd == "expect-no-log" && found) return "a log line contains it";
        return {};
    }
    if (cmd == "expect-event") {
        if (w.size() != 2 && w.size() != 4) return "usage: expect-event NAME [PARAM VALUE]";
        const bool handed = w.size() == 2 ? platform::analytics::wasEventHanded(w[1])
                                          : platform::analytics::wasEventHanded(w[1], w[2], w[3]);
        if (!handed) {
            std::string seen;
            for (const auto& e : platform::analytics::handedEvents()) {
                seen +=
                    "\n    " + e.name +
                    (e.parameterName.empty() ? "" : " " + e.parameterName + "=" + e.parameterValue);
            }
            return "the event was not handed to analytics" +
                   (seen.empty() ? std::string("; none was") : "; handed:" + seen);
        }
        return {};
    }
    if (cmd == "network") {
        if (auto u = need(2, "network none|carrier|local"); !u.empty()) return u;
        auto r = platform::parseReachability(w[1]);
        if (!r) return "usage: network none|carrier|local";
        platform::overrideReachability(*r);
        frame();
        return {};
    }
    if (cmd == "ad") {
        if (w.size() != 2 || (w[1] != "close" && w[1] != "reward"))
            return "usage: ad close | ad reward";
        if (w[1] == "close")
            platform::adnet::closeShownAd();
        else
            platform::adnet::rewardShownAd();
        frame();
        return {};
    }
    if (cmd == "expect-ad") {
        if (auto u = need(2, "expect-ad FORMAT"); !u.empty()) return u;
        auto shown = platform::adnet::shownAdFormat();
        if (!shown) return "no full-screen ad is on screen";
        if (*shown != w[1]) return "the ad on screen is " + *shown;
        return {};
    }
    if (cmd == "expect-no-ad") {
        if (auto u = need(1, "expect-no-ad"); !u.empty()) return u;
        if (auto shown = platform::adnet::shownAdFormat())
            return "a full-screen " + *shown + " ad is on screen";
        return {};
    }
    if (cmd == "screenshot") {
        if (auto u = need(2, "screenshot FILE"); !u.empty()) return u;
        std::string why;
        if (!session_.screenshot(w[1], &why)) return "could not write the screenshot: " + why;
        return {};
    }
    if (cmd == "dump") {
        if (w.size() > 2) return "usage: dump [PATH]";
        if (w.size() == 2) {
            std::string why;
            SceneObject* o = objectAt(w[1], why);
            if (!o) return why;
            dumpTree(*o, 0, std::cout);
        } else {
            for (SceneObject* root : engine.roots()) dumpTree(*root, 0, std::cout);
        }
        std::cout.flush();
        return {};
    }
    return "unknown command " + cmd;
}

ScriptResult ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& label) {
    for (const ScriptLine& line : lines) {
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
        if (trace_) std::cout << line.text << std::endl;
    }
    return {};
}

}  // namespace app
