/*
 * Finds the buttons a click could reach now and moves the focus among them. collect() walks the
 * canvases afresh on each call, and reachable(), refresh() and handleKey() all work from its
 * result, so no positions are kept between calls. handleKey() picks a target or presses the
 * focused button through EventSystem::press. refresh(), run after each frame's keys, repairs a
 * focus that has gone out of reach, using covered_ to find the way back. The focus and the covered
 * buttons are held by Handle and tested for null before use.
 */
#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

// Buttons whose centres lie this close vertically read as one row.
constexpr float kRowTolerance = 40;

struct Widget {
    SceneObject* object;
    Rect rect;
    std::optional<Rect> clip;
};

bool contains(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

// An object counts as inside itself.
bool isInside(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* o = object; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Climbs like EventSystem::hitTest does, so a label or image leads to the nearest enabled button
// above it. The two must agree, or the focus could land on buttons a click would not press.
Button* buttonOf(SceneObject* widget) {
    for (SceneObject* o = widget; o; o = o->parent()) {
        if (auto* button = o->getComponent<Button>(); button && button->enabled()) return button;
    }
    return nullptr;
}

// The scroll view that clips `object`, if any.
SceneObject* clippingScroll(SceneObject* object) {
    // Starts at the parent: a scroll view clips its content, not the object it sits on.
    for (SceneObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        if (auto* scroll = o->getComponent<ScrollView>();
            scroll && scroll->enabled() && scroll->clipContent)
            return o;
    }
    return nullptr;
}

// When hi is below lo, as for a view less than 2 units wide, the result is lo.
float clampTo(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

}  // namespace

// Lists the widgets in draw order, then tries a click at each candidate button's centre against
// that whole list. Passing `only` limits this to one button, which keeps the check in refresh()
// cheap, though the canvases are still walked.
std::vector<FocusNavigator::Reach> FocusNavigator::collect(const Button* only) const {
    std::vector<Widget> widgets;
    std::unordered_map<const SceneObject*, Rect> rects;
    visitUi(engine_, [&](const UiVisit& v) {
        // Copied because v.clip can point to a rectangle on visitTree's stack, which is gone once
        // the walk ends.
        std::optional<Rect> clip;
        if (v.clip) clip = *v.clip;
        widgets.push_back({&v.object, v.transform.canvasRect(), clip});
        rects[&v.object] = widgets.back().rect;
    });
    std::vector<Reach> out;
    for (size_t i = 0; i < widgets.size(); ++i) {
        SceneObject* object = widgets[i].object;
        auto* button = object->getComponent<Button>();
        if (!button || !button->enabled() || !button->interactable) continue;
        if (only && button != only) continue;
        const Rect& r = widgets[i].rect;
        if (std::fabs(r.w) < 1 || std::fabs(r.h) < 1) continue;  // scaled away
        Vec2 at = r.center();
        SceneObject* scroll = clippingScroll(object);
        if (scroll) {
            // Where the button shows once it is scrolled into view.
            const auto found = rects.find(scroll);
            const Rect view = found != rects.end() ? found->second : canvasRectOf(*scroll);
            // The centre is pulled just inside the view: with a view from x 100 to 400, a button
            // centred at x 900 is tested at x 399.
            at = {clampTo(at.x, view.x + 1, view.x + view.w - 1),
                  clampTo(at.y, view.y + 1, view.y + view.h - 1)};
        } else if (widgets[i].clip && !contains(*widgets[i].clip, at)) {
            // Here a clip applies but no enabled scroll view does, since visitTree clips for a
            // disabled one too. Nothing can scroll the button in, so outside the clip it is out of
            // reach.
            continue;
        }
        // The topmost widget that takes clicks at that point.
        SceneObject* top = nullptr;
        // There is no early exit: widgets come in draw order, so the last match is the one on top.
        for (const Widget& w : widgets) {
            if (!takesClicks(*w.object) || !contains(w.rect, at)) continue;
            const bool inScroll = scroll && isInside(w.object, scroll);
            // Widgets in the same scroll view skip the clip test, because they move along with the
            // button when it is scrolled in.
            if (w.clip && !inScroll && !contains(*w.clip, at)) continue;
            top = w.object;
        }
        if (!top) continue;
        // In a scroll view, another widget of that view at the tested point does not count as
        // cover, since scrolling changes what lies there. Elsewhere the top widget must lead to
        // this very button.
        const bool reached =
            scroll ? isInside(top, scroll) || buttonOf(top) == button : buttonOf(top) == button;
        if (reached) out.push_back({button, r.center(), i});
    }
    // Reading order: rows from the top (canvas y grows upwards), then left to right.
    std::stable_sort(out.begin(), out.end(),
                     [](const Reach& a, const Reach& b) { return a.centre.y > b.centre.y; });
    std::vector<Reach> ordered;
    // A row is measured from its topmost button, not from neighbour to neighbour. Centres at y
    // 500, 470 and 450 give the rows {500, 470} and {450}, since 500 - 450 exceeds the tolerance
    // of 40.
    for (size_t start = 0; start < out.size();) {
        size_t end = start + 1;
        while (end < out.size() && out[start].centre.y - out[end].centre.y <= kRowTolerance) ++end;
        std::stable_sort(out.begin() + static_cast<long>(start),
                         out.begin() + static_cast<long>(end),
                         [](const Reach& a, const Reach& b) { return a.centre.x < b.centre.x; });
        ordered.insert(ordered.end(), out.begin() + static_cast<long>(start),
                       out.begin() + static_cast<long>(end));
        start = end;
    }
    return ordered;
}

std::vector<Button*> FocusNavigator::reachable() const {
    std::vector<Button*> buttons;
    for (const Reach& r : collect()) buttons.push_back(r.button);
    return buttons;
}

// Leaves shown_ alone, so callers decide whether the ring appears. Null clears the focus.
void FocusNavigator::focus(Button* button) {
    focused_ = Handle<Button>(button);
    if (!button) return;
    if (SceneObject* scroll = clippingScroll(button->sceneObject())) {
        if (auto* view = scroll->getComponent<ScrollView>()) view->reveal(*button->sceneObject());
    }
}

void FocusNavigator::refresh() {
    if (!shown_) return;
    // Once a frame: the focused button alone is looked at while it stays reachable.
    if (focused_ && !collect(focused_.get()).empty()) return;
    const std::vector<Reach> all = collect();
    auto isReachable = [&](const Button* b) {
        return b &&
               std::any_of(all.begin(), all.end(), [&](const Reach& r) { return r.button == b; });
    };
    if (isReachable(focused_.get())) return;
    // A button that no longer exists gives null here and is not remembered; past eight entries the
    // oldest is dropped.
    if (Button* lost = focused_.get()) {
        covered_.push_back(Handle<Button>(lost));
        if (covered_.size() > 8) covered_.erase(covered_.begin());
    }
    // Newest first, so that popups opened over one another hand the focus back step by step.
    for (auto it = covered_.rbegin(); it != covered_.rend(); ++it) {
        if (isReachable(it->get())) {
            Button* back = it->get();
            // std::next(it).base() is the forward iterator to the element `it` refers to. The
            // button is read out beforehand because erasing invalidates `it`.
            covered_.erase(std::next(it).base());
            focus(back);
            return;
        }
    }
    focus(all.empty() ? nullptr : all.front().button);
}

bool FocusNavigator::pressCancel(const std::vector<Reach>& all) {
    const Reach* best = nullptr;
    for (const Reach& r : all) {
        // A higher drawIndex means drawn later, so the cancel button on top wins whatever its
        // place in reading order.
        if (r.button->cancel && (!best || r.drawIndex > best->drawIndex)) best = &r;
    }
    if (!best) return false;
    engine_.input().press(*best->button);
    return true;
}

bool FocusNavigator::handleKey(std::string_view key) {
    const bool press = key == "Return" || key == "Space" || key == "Keypad Enter";
    const bool back = key == "Escape";
    const bool tab = key == "Tab" || key == "Shift+Tab";
    Vec2 direction{};
    if (key == "Up") direction = {0, 1};
    if (key == "Down") direction = {0, -1};
    if (key == "Left") direction = {-1, 0};
    if (key == "Right") direction = {1, 0};
    const bool move = direction.x != 0 || direction.y != 0;
    if (!press && !back && !tab && !move) return false;

    // A full-screen ad covers everything: its close button is the only thing to press.
    if (auto close = adnet::closeButtonRect(); close && adnet::shownAdFormat()) {
        if (press || back) adnet::handleClick(close->center().x, close->center().y);
        return true;
    }

    const bool wasShown = shown_;
    shown_ = true;
    std::vector<Reach> all = collect();
    if (back) {
        pressCancel(all);
        return true;
    }
    if (all.empty()) {
        focused_.reset();
        return true;
    }
    auto current = std::find_if(all.begin(), all.end(),
                                [&](const Reach& r) { return r.button == focused_.get(); });
    if (current == all.end()) {
        // The first key only shows where the focus is.
        refresh();
        if (!focused_) focus(all.front().button);
        return true;
    }
    if (press) {
        // After the pointer has hidden the ring, the first Return only shows it again, so a player
        // never presses a button they could not see was focused.
        if (!wasShown) return true;
        engine_.input().press(*current->button);
        return true;
    }
    if (tab) {
        const long n = static_cast<long>(all.size());
        long i = current - all.begin();
        // Going back adds n - 1 rather than subtracting 1, which keeps the value from turning
        // negative: with four buttons, Shift+Tab from 0 gives (0 + 3) % 4 = 3.
        i = (i + (key == "Tab" ? 1 : n - 1)) % n;
        focus(all[static_cast<size_t>(i)].button);
        return true;
    }
    // The nearest button that way, favouring those in line with the focus: first among those
    // more that way than aside, else among any that way at all.
    const Reach* best = nullptr;
    for (bool inCone : {true, false}) {
        float bestScore = 0;
        for (const Reach& r : all) {
            if (r.button == current->button) continue;
            const Vec2 d = r.centre - current->centre;
            const float along = d.x * direction.x + d.y * direction.y;
            // Drops buttons level with the focus or behind it. Arrow keys do not wrap, so at the
            // edge the focus stays put.
            if (along <= 1) continue;
            const float across = std::fabs(d.x * direction.y - d.y * direction.x);
            if (inCone && across > along) continue;
            // Distance aside costs two and a half times as much as distance ahead. Moving right, a
            // button at (100, 30) scores 175 and loses to one at (160, 0), which scores 160.
            const float score = along + 2.5f * across;
            if (!best || score < bestScore) {
                best = &r;
                bestScore = score;
            }
        }
        if (best) break;
    }
    if (best) focus(best->button);
    return true;
}

// Writes *out only when returning true. The focused button may sit in a part of the scene since
// switched off, which hides the ring too.
bool FocusNavigator::ringRect(Rect* out) const {
    Button* button = focused_.get();
    if (!shown_ || !button || !button->sceneObject()->hierarchyActive()) return false;
    *out = canvasRectOf(*button->sceneObject());
    return true;
}

}  // namespace platform
