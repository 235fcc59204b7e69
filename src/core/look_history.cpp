/*
 * Records what the sprite renderers under the subjects show as a Look and keeps undo and redo
 * stacks of such looks. Each frame LookHistory compares the scene with the last look seen and, on
 * a difference, hands a fresh capture to LookSteps, which stacks the previous one. Undo and Redo
 * move looks between the stacks and write the result back to the renderers. Looks are compared
 * slot by slot, so capture and comparison share one walk.
 */
#include "core/look_history.h"

#include "core/sound_manager.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/widgets.h"

namespace core {

namespace {

// Calls `slot(object, renderer, spriteOnly)` for every sprite renderer under the subjects, depth
// first, until it returns false; false then.
template <typename Slot>
bool forEachSlot(const std::vector<platform::Handle<platform::SceneObject>>& subjects,
                 const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly,
                 Slot&& slot) {
    std::vector<platform::SceneObject*> stack;
    // Pushed in reverse so that popping gives list order. Subjects A (children a1, a2) and B are
    // visited as A, a1, a2, B; lookIs matches slots by index and relies on this order.
    for (auto subject = subjects.rbegin(); subject != subjects.rend(); ++subject)
        if (platform::SceneObject* o = subject->get()) stack.push_back(o);
    while (!stack.empty()) {
        platform::SceneObject& object = *stack.back();
        stack.pop_back();
        if (auto* renderer = object.getComponent<platform::SpriteRenderer>()) {
            bool only = false;
            for (const auto& o : spriteOnly) only = only || o.get() == &object;
            if (!slot(object, *renderer, only)) return false;
        }
        const auto& children = object.children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(child->get());
    }
    return true;
}

}  // namespace

Look captureLook(const std::vector<platform::Handle<platform::SceneObject>>& subjects,
                 const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly) {
    Look look;
    forEachSlot(subjects, spriteOnly,
                [&](platform::SceneObject& object, platform::SpriteRenderer& renderer, bool only) {
                    // A sprite-only slot records shown as false whatever its renderer does, so an
                    // animation toggling the layer makes no new look.
                    look.push_back({platform::Handle<platform::SceneObject>(&object), only,
                                    !only && renderer.enabled(), renderer.sprite});
                    return true;
                });
    return look;
}

bool lookIs(const Look& look, const std::vector<platform::Handle<platform::SceneObject>>& subjects,
            const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly) {
    size_t i = 0;
    const bool same = forEachSlot(
        subjects, spriteOnly,
        [&](platform::SceneObject& object, platform::SpriteRenderer& renderer, bool only) {
            // More renderers than recorded slots is already a difference, and stopping here keeps
            // the index in range.
            if (i >= look.size()) return false;
            const SlotLook& slot = look[i++];
            return slot.object.get() == &object && slot.spriteOnly == only &&
                   slot.shown == (!only && renderer.enabled()) && slot.sprite == renderer.sprite;
        });
    // The count catches removed renderers: a look of three slots against two matching renderers
    // ends with same true but i at 2.
    return same && i == look.size();
}

void restoreLook(const Look& look) {
    for (const SlotLook& slot : look) {
        platform::SceneObject* object = slot.object.get();
        auto* renderer = object ? object->getComponent<platform::SpriteRenderer>() : nullptr;
        if (!renderer) continue;
        // For a sprite-only slot the recorded false is no real state; applying it would switch off
        // a layer the animation drives.
        if (!slot.spriteOnly) renderer->setEnabled(slot.shown);
        renderer->sprite = slot.sprite;
    }
}

bool LookSteps::seenIs(
    const std::vector<platform::Handle<platform::SceneObject>>& subjects,
    const std::vector<platform::Handle<platform::SceneObject>>& spriteOnly) const {
    return seen_ && lookIs(*seen_, subjects, spriteOnly);
}

void LookSteps::observe(Look now) {
    // Undo and Redo observe without comparing first, so an unchanged look must end here, or the
    // press that asks for a redo would clear it.
    if (seen_ && *seen_ == now) return;
    if (seen_) {
        undo_.push_back(std::move(*seen_));
        // The 101st look pushed drops the oldest.
        if (undo_.size() > kDepth) undo_.pop_front();
        redo_.clear();
    }
    seen_ = std::move(now);
}

std::optional<Look> LookSteps::undo() {
    if (undo_.empty() || !seen_) return std::nullopt;
    // After looks A, B and C, undo_ holds A, B and seen_ is C. This call returns B and leaves A in
    // undo_ and C in redo_. B now counts as seen, so once restored it is not recorded as a new
    // step.
    redo_.push_back(std::move(*seen_));
    seen_ = std::move(undo_.back());
    undo_.pop_back();
    return seen_;
}

std::optional<Look> LookSteps::redo() {
    if (redo_.empty() || !seen_) return std::nullopt;
    undo_.push_back(std::move(*seen_));
    seen_ = std::move(redo_.back());
    redo_.pop_back();
    return seen_;
}

}  // namespace core

void LookHistory::readFields(platform::FieldReader& fields) {
    fields.read("subjects", subjects);
    fields.read("spriteOnly", spriteOnly);
    fields.read("holdWhileOpen", holdWhileOpen);
    fields.read("editing", editing);
    fields.read("undoButton", undoButton);
    fields.read("redoButton", redoButton);
}

bool LookHistory::held() const {
    for (const auto& popup : holdWhileOpen) {
        if (popup && popup->hierarchyActive()) return true;
    }
    return false;
}

bool LookHistory::canAct() const {
    // With no editing object set, only an open popup blocks undo and redo.
    return !held() && (!editing || editing->hierarchyActive());
}

void LookHistory::update() {
    // Looked at in place each frame; a look is only taken when it changed.
    if (!held() && !steps_.seenIs(subjects, spriteOnly)) steps_.observe(look());
    platform::EventSystem& input = engine().input();
    if (input.keyPressed("Ctrl+Z")) Undo();
    if (input.keyPressed("Ctrl+Y") || input.keyPressed("Ctrl+Shift+Z")) Redo();
    showButtons();
}

void LookHistory::Undo() {
    if (!canAct()) return;
    // A change made this frame, before the update saw it, is a step of its own first.
    steps_.observe(look());
    if (auto look = steps_.undo()) {
        core::restoreLook(*look);
        core::playSfx(&SoundManager::select_clip);
    }
    showButtons();
}

void LookHistory::Redo() {
    if (!canAct()) return;
    // A change not seen until now clears redo_, so the redo below finds nothing and the new change
    // stays.
    steps_.observe(look());
    if (auto look = steps_.redo()) {
        core::restoreLook(*look);
        core::playSfx(&SoundManager::select_clip);
    }
    showButtons();
}

void LookHistory::showButtons() {
    auto show = [](const platform::Handle<platform::SceneObject>& object, bool available) {
        if (!object) return;
        if (auto* button = object->getComponent<platform::Button>())
            button->interactable = available;
        if (auto* image = object->getComponent<platform::UiImage>())
            image->color.a = available ? 1.0f : 0.45f;
    };
    // Buttons also dim while acting is blocked, even if steps are waiting.
    const bool acts = canAct();
    show(undoButton, acts && steps_.canUndo());
    show(redoButton, acts && steps_.canRedo());
}
