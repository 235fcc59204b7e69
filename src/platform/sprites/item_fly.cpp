/*
 * Spawns a handful of sprites at a world position and runs them to a canvas widget as a timed
 * sequence. getItem picks the target and sprite, creates the objects and hands them to fly, which
 * moves them by tweens, destroys them and reports arrival. Objects are held by handles across the
 * waits, since they may be gone when the sequence resumes.
 */
#include "platform/sprites/item_fly.h"

#include <algorithm>
#include <cmath>

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform {

Handle<ItemFlyEffect> ItemFlyEffect::instance;

// World y of 5 lands on kCanvasHeight and the world origin on the canvas centre. Both axes share
// one scale, so shapes are not stretched; z is ignored.
Vec2 canvasFromWorld(Vec3 world) {
    constexpr float unitsToCanvas = kCanvasHeight / 10.0f;
    return {kCanvasWidth / 2 + world.x * unitsToCanvas,
            kCanvasHeight / 2 + world.y * unitsToCanvas};
}

void ItemFlyEffect::readFields(FieldReader& fields) {
    fields.readRecords<Target>("targets", targets, [](Target& t, FieldReader& r) {
        r.read("item", t.item);
        r.read("widget", t.widget);
        r.read("sprite", t.sprite);
    });
    fields.read("spriteSize", spriteSize);
    fields.read("flySeconds", flySeconds);
}

void ItemFlyEffect::awake() {
    instance = Handle<ItemFlyEffect>(this);
}

void ItemFlyEffect::getItem(const std::string& item, int count, Vec3 startWorld,
                            SceneObject* target, ItemFlyType type, std::function<void()> arrived) {
    // With duplicate entries the last one wins. A target passed by the caller replaces only the
    // configured widget; the configured sprite is still used.
    const Target* configured = nullptr;
    for (const Target& t : targets) {
        if (t.item == item) configured = &t;
    }
    if (!target && configured) target = configured->widget.get();
    if (!target) {
        log::error("Item fly: no target for '" + item + "'");
        // The callback runs even without a flight, so a caller that waits for it can go on.
        if (arrived) arrived();
        return;
    }
    const Sprite* sprite = configured ? configured->sprite : nullptr;
    // A count of 0 or less still shows one sprite, and 50 shows 20.
    const int sprites = std::clamp(count, 1, kMaxSprites);
    std::vector<Handle<SceneObject>> flying;
    const Vec2 start = canvasFromWorld(startWorld);
    for (int i = 0; i < sprites; ++i) {
        SceneObject* coin = engine().createObject(item + " " + std::to_string(i), sceneObject());
        auto* rt = coin->addComponent<CanvasRect>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->size = {spriteSize, spriteSize};
        auto* image = coin->addComponent<UiImage>();
        image->setSprite(sprite);
        image->clickTarget = false;
        if (!sprite) image->color = {0.95f, 0.76f, 0.31f, 1};
        coin->setLocalPosition({start.x, start.y, 0});
        flying.emplace_back(coin);
    }
    flying_ += sprites;
    startSequence(
        fly(std::move(flying), start, Handle<SceneObject>(target), type, std::move(arrived)));
}

// The vector and callback are taken by value because the sequence outlives the getItem call that
// starts it. With 20 sprites, an opening move and flySeconds at 0.7, the waits add up to 0.4 + 20
// * 0.04 + 0.7 = 1.9 s.
Sequence ItemFlyEffect::fly(std::vector<Handle<SceneObject>> sprites, Vec2 start,
                            Handle<SceneObject> target, ItemFlyType type,
                            std::function<void()> arrived) {
    Tweens& tweens = engine().tweens();
    Random& random = engine().random();
    // The opening move: a burst around the start, a hop upwards, or none.
    if (type != ItemFlyType::FlyAway) {
        for (auto& s : sprites) {
            if (SceneObject* o = s.get()) {
                Vec3 to{start.x, start.y, 0};
                if (type == ItemFlyType::ExplosionFirst) {
                    const float angle = random.range(0.0f, 6.2831853f);
                    const float radius = random.range(60.0f, 220.0f);
                    to = to + Vec3{std::cos(angle) * radius, std::sin(angle) * radius, 0};
                } else {
                    to = to + Vec3{random.range(-80.0f, 80.0f), random.range(140.0f, 260.0f), 0};
                }
                tweens.moveLocal(*o, to, 0.35f);
            }
        }
        // Slightly longer than the 0.35 s opening tween, so that move is over before the flight
        // tween starts on the same object.
        co_await wait(0.4);
    }
    // Then each flies to the target, one after another.
    for (auto& s : sprites) {
        SceneObject* o = s.get();
        SceneObject* t = target.get();
        if (o && t) {
            // The target's place is read at each launch, so later sprites head for where it is by
            // then.
            const Vec2 end = canvasRectOf(*t).center();
            tweens.moveLocal(*o, {end.x, end.y, 0}, flySeconds, Ease::Linear);
        }
        co_await wait(0.04);
    }
    co_await wait(flySeconds);
    for (auto& s : sprites) {
        if (SceneObject* o = s.get()) engine().destroy(o);
    }
    flying_ -= static_cast<int>(sprites.size());
    if (arrived) arrived();
}

}  // namespace platform
