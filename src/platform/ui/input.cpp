/*
 * Handles the pointer events and keys queued since the last frame, turning them into button
 * presses, scrolling and focus moves. processQueued() offers each pointer event to the
 * interceptor, then to handle(), and passes the keys to the FocusNavigator last. Down, Move and Up
 * form one gesture through pressed_, downAt_, dragScroll_ and dragging_: Down sets them, Move may
 * turn the press into a drag, and Up finishes and clears them. Pointer and keyboard presses both
 * end in press().
 */
#include "platform/ui/input.h"

#include <cmath>

#include "platform/scene/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform {

void EventSystem::setCurrentSelection(SceneObject* object) {
    selected_ = Handle<SceneObject>(object);
}

namespace {
// A pointer that moves further than this between down and up is a drag, not a click.
constexpr float kDragThreshold = 24;

ScrollView* scrollViewAbove(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent()) {
        if (auto* s = o->getComponent<ScrollView>(); s && s->enabled()) return s;
    }
    return nullptr;
}
}  // namespace

bool takesClicks(const SceneObject& object) {
    if (auto* image = object.getComponent<UiImage>();
        image && image->enabled() && image->clickTarget)
        return true;
    if (auto* text = object.getComponent<TextLabel>(); text && text->enabled() && text->clickTarget)
        return true;
    return false;
}

HitResult EventSystem::hitTest(Vec2 p) const {
    HitResult result;
    visitUi(engine_, [&](const UiVisit& v) {
        if (!takesClicks(v.object)) return;
        if (v.clip && !v.clip->contains(p)) return;
        if (!v.transform.canvasRect().contains(p)) return;
        result.widget = &v.object;  // later widgets draw on top
    });
    for (SceneObject* o = result.widget; o; o = o->parent()) {
        if (auto* button = o->getComponent<Button>(); button && button->enabled()) {
            // The climb stops at the first enabled button even if it is not interactable, so such
            // a button blocks the click instead of passing it to one further up.
            if (button->interactable) result.button = button;
            break;
        }
    }
    return result;
}

void EventSystem::press(Button& button) {
    // Selected before the click, so the operations it runs already find this object as the current
    // selection. The click may destroy the button, so it is not touched afterwards.
    setCurrentSelection(button.sceneObject());
    button.click();
}

Button* EventSystem::pressedButton() const {
    return pressed_.get();
}

bool EventSystem::keyPressed(std::string_view name) const {
    for (const std::string& k : keysThisFrame_) {
        if (k == name) return true;
    }
    return false;
}

void EventSystem::processQueued() {
    // These keys stay readable through keyPressed() until the next call; keys queued meanwhile
    // wait in keyQueue_.
    keysThisFrame_.clear();
    keysThisFrame_.swap(keyQueue_);
    std::vector<PointerEvent> events;
    // Swapped into a local list because handling an event may queue more, which would otherwise
    // change the vector being looped over.
    events.swap(queue_);
    for (const PointerEvent& e : events) {
        if (interceptor_ && interceptor_(e)) continue;
        handle(e);
    }
    for (const std::string& key : keysThisFrame_) focus_.handleKey(key);
    // Runs even in a frame without keys, since a click or the scene itself may have opened or
    // closed a popup.
    focus_.refresh();
}

void EventSystem::handle(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::Kind::Click: {
            if (Button* b = hitTest(e.position).button) {
                const Handle<Button> held(b);
                b->popDown(true);
                press(*b);
                // The operation may have destroyed the button (a scene change).
                if (Button* still = held.get()) still->popUp();
            }
            break;
        }
        case PointerEvent::Kind::Down: {
            focus_.hideRing();
            const HitResult hit = hitTest(e.position);
            pressed_ = Handle<Button>(hit.button);
            if (hit.button) hit.button->popDown();
            downAt_ = e.position;
            lastAt_ = e.position;
            dragging_ = false;
            dragScroll_ = Handle<ScrollView>(scrollViewAbove(hit.widget));
            // A finger on a flinging list stops it.
            if (ScrollView* s = dragScroll_.get()) s->stopFling();
            break;
        }
        case PointerEvent::Kind::Move: {
            if (!downAt_) break;
            // With a down at (100, 100), a move to (100, 130) covers 30, past the threshold of 24,
            // and scrolls by the full 30 at once. A further move to (100, 135) adds only 5.
            const Vec2 d = e.position - *downAt_;
            if (!dragging_ && std::hypot(d.x, d.y) > kDragThreshold) {
                dragging_ = true;
                if (Button* b = pressed_.get()) b->popUp();
                // Forgetting the button here keeps the end of a drag from pressing it.
                pressed_.reset();
                // From here the content sits under the finger, as if it had moved from the down.
                if (ScrollView* s = dragScroll_.get()) {
                    s->beginDrag(engine_.time());
                    s->dragBy(d, engine_.time());
                }
            } else if (dragging_) {
                if (ScrollView* s = dragScroll_.get())
                    s->dragBy(e.position - lastAt_, engine_.time());
            }
            lastAt_ = e.position;
            break;
        }
        case PointerEvent::Kind::Up: {
            // An Up or Move without a Down is ignored, as happens when the interceptor took the
            // Down.
            if (!downAt_) break;
            if (!dragging_) {
                Button* b = pressed_.get();
                // Releasing over anything but the button first pressed cancels the click.
                if (b && hitTest(e.position).button == b) press(*b);
                // Read from the handle again, because the press may have destroyed the button.
                if (Button* still = pressed_.get()) still->popUp();
            } else if (ScrollView* s = dragScroll_.get()) {
                s->endDrag(engine_.time());
            }
            pressed_.reset();
            downAt_.reset();
            dragScroll_.reset();
            dragging_ = false;
            break;
        }
        case PointerEvent::Kind::Wheel: {
            if (ScrollView* s = scrollViewAbove(hitTest(e.position).widget)) {
                // A strip that scrolls sideways only takes the vertical wheel as well.
                Vec2 step{-e.wheel.x * 80, -e.wheel.y * 80};
                // For a sideways strip, a wheel of (0, 1) gives the step (0, -80), which becomes
                // (-80, 0).
                if (s->horizontal && !s->vertical && step.x == 0) step = {step.y, 0};
                s->scrollBy(step);
            }
            break;
        }
    }
}

}  // namespace platform
