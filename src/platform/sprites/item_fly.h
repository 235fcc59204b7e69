#pragma once
// The item-fly reward effect: coins (or any item's sprite) burst from a world position and fly
// to a coin bar on the canvas. One instance per scene, on an object that spans the canvas.
#include <functional>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace platform {

enum class ItemFlyType { ExplosionFirst, JumpAwayFirst, FlyAway };

class ItemFlyEffect : public Component {
  public:
    struct Target {
        std::string item;            // e.g. "coin"
        Handle<SceneObject> widget;  // where that item flies to
        const Sprite* sprite = nullptr;
    };

    static Handle<ItemFlyEffect> instance;

    void readFields(FieldReader& fields) override;
    void awake() override;

    // Flies `count` items (at most kMaxSprites sprites whatever the count) from a world position
    // to `target`, or to the target configured for the item when `target` is null. `arrived`
    // runs once, when the last sprite has arrived; a scene change mid-flight ends the flight
    // without it.
    void getItem(const std::string& item, int count, Vec3 startWorld, SceneObject* target,
                 ItemFlyType type, std::function<void()> arrived = {});
    int flyingCount() const { return flying_; }

    static constexpr int kMaxSprites = 20;
    std::vector<Target> targets;
    float spriteSize = 90;
    float flySeconds = 0.7f;

  private:
    Sequence fly(std::vector<Handle<SceneObject>> sprites, Vec2 start, Handle<SceneObject> target,
                 ItemFlyType type, std::function<void()> arrived);
    int flying_ = 0;
};

// Where a world position shows on the canvas (the camera is centred on the world origin with
// a half-height of 5 world units).
Vec2 canvasFromWorld(Vec3 world);

}  // namespace platform
