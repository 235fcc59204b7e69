#pragma once
// The moment a look is finished: the reward popup after judging, the wedding challenge's
// complete popup, an event's completion popup. The screen that finishes a look describes it
// here; whoever keeps looks listens (the lookbook), so that no screen needs to know of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace core {

// One sprite layer of the finished subject.
struct LookSlot {
    std::string slot;    // the layer's object name ("LehengaSlot")
    std::string sprite;  // the sprite's asset path, empty when the layer has none
    bool shown = false;  // drawn at the moment of finishing
};

struct FinishedLook {
    // "bridal", "wedding", "mehndi", "cake" or "stage".
    std::string screen;
    std::vector<LookSlot> slots;
    std::string backdrop;  // asset path of the backdrop sprite, empty when there is none
    // Set on the judged path only.
    std::optional<int> playerScore;
    std::optional<int> opponentScore;
    std::string result;    // "won" or "lost" when judged, else empty
    std::string opponent;  // the opponent's name, when there was one
    // What the picture shows: the subject's sprites on the backdrop's. Alive during the call.
    platform::SceneObject* subject = nullptr;
    platform::SceneObject* backdropObject = nullptr;
    // The screen that finished it; a second finish of the same look by the same screen (the
    // popup opened again) is the same look.
    platform::Component* finisher = nullptr;
};

// Every sprite renderer at or under `subject`, in hierarchy order.
std::vector<LookSlot> lookSlotsOf(const platform::SceneObject& subject);
// The asset path of the first sprite renderer's sprite on `object`, or empty.
std::string spritePathOf(const platform::SceneObject* object);

using FinishedLookListener = std::function<void(const FinishedLook&)>;
// One listener; null stops listening.
void setFinishedLookListener(FinishedLookListener listener);
// Tells the listener, if there is one. Never throws to the screen that calls it.
void announceFinishedLook(const FinishedLook& look);

// The opponent the match screen named, for the screens that come after it.
void noteOpponent(std::string name);
const std::string& notedOpponent();

}  // namespace core
