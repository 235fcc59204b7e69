#pragma once
// Undo and redo of the look the player gives a subject (the bride on the dress-up stage, the
// hand, cake or stage of an event). A look is what every sprite renderer under the subject
// objects shows: its sprite and whether it is shown. The history compares the look with the
// one it saw last, once a frame, and keeps each change as one step, so that whatever a tap
// did (an exclusive outfit hiding the other two, the default hair, the extra layers, the
// closed eyes) comes back as one piece. While a lock popup is open the try-on is not yet a
// step: closing the popup without paying gives the item back and leaves nothing to undo;
// buying it makes the step. Undo never touches coins or unlock records.
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

namespace core {

struct SlotLook {
    platform::Handle<platform::SceneObject> object;
    bool spriteOnly = false;
    bool shown = false;
    const platform::Sprite* sprite = nullptr;
    bool operator==(const SlotLook& other) const {
        return object.get() == other.object.get() && shown == other.shown && sprite == other.sprite;
    }
};
using Look = std::vector<SlotLook>;

// Every sprite renderer under the given objects, depth first. For the objects in `spriteOnly`
// (a layer whose showing belongs to an animation, such as the blinking eyelids) only the sprite
// is part of the look.
Look captureLook(const std::vector<platform::Handle<platform::SceneObject>>& subjects,
                 const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly = {});
// Whether the objects show `look` now (as captureLook would give it).
bool lookIs(const Look& look, const std::vector<platform::Handle<platform::SceneObject>>& subjects,
            const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly = {});
// Puts each slot back as the look has it; slots destroyed since are skipped.
void restoreLook(const Look& look);

class LookSteps {
  public:
    // At least this many steps are kept; older ones are forgotten first.
    static constexpr size_t kDepth = 100;

    // The look as it is now. The first call only takes it in; a later one that differs from
    // the last look seen is a new step and clears what redo had.
    void observe(Look now);
    // Whether the last look seen is what the objects show now.
    bool seenIs(const std::vector<platform::Handle<platform::SceneObject>>& subjects,
                const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly) const;
    // The look before the last step (undo) or after the last undone step (redo), for the
    // caller to restore; empty when there is none. The history takes it as seen.
    std::optional<Look> undo();
    std::optional<Look> redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    size_t undoDepth() const { return undo_.size(); }

  private:
    std::optional<Look> seen_;
    std::deque<Look> undo_;  // looks before each step, oldest first
    std::vector<Look> redo_;
};

}  // namespace core

// The undo and redo buttons of an editing screen and their keys (Ctrl+Z; Ctrl+Y or
// Ctrl+Shift+Z). Scene fields: `subjects` (objects whose sprite renderers make the look),
// `spriteOnly` (layers whose showing an animation owns: their sprite alone is kept),
// `holdWhileOpen` (lock popups: while one is open changes wait), `editing` (undo and redo act
// only while it is shown: not during a submission), `undoButton` and `redoButton` (dimmed while
// there is nothing to take back or bring again). History lasts one visit of the scene.
class LookHistory : public platform::Component {
  public:
    std::vector<platform::Handle<platform::SceneObject>> subjects;
    std::vector<platform::Handle<platform::SceneObject>> spriteOnly;
    std::vector<platform::Handle<platform::SceneObject>> holdWhileOpen;
    platform::Handle<platform::SceneObject> editing;
    platform::Handle<platform::SceneObject> undoButton;
    platform::Handle<platform::SceneObject> redoButton;

    void readFields(platform::FieldReader& fields) override;

    void Undo();
    void Redo();

    const core::LookSteps& steps() const { return steps_; }

  private:
    void update() override;
    core::Look look() const { return core::captureLook(subjects, spriteOnly); }
    bool held() const;
    bool canAct() const;
    void showButtons();

    core::LookSteps steps_;
};
