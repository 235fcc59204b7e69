#pragma once
// Reads one component's fields from scene data. Each component type reads its own fields; a
// field the component does not read is an error, as is a wrong type, a missing asset or a
// reference that names no object. Errors carry the JSON pointer of the offending value.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"

namespace platform {

class Component;
class SceneObject;

class SceneDataError : public std::runtime_error {
  public:
    SceneDataError(std::string pointer, std::string message)
        : std::runtime_error(pointer + ": " + message),
          pointer_(std::move(pointer)),
          message_(std::move(message)) {}
    const std::string& pointer() const { return pointer_; }
    const std::string& message() const { return message_; }

  private:
    std::string pointer_;
    std::string message_;
};

// What the readers of one scene share: the assets, and references resolved once every object
// of the scene exists.
struct SceneBuildContext {
    Assets* assets = nullptr;
    std::function<SceneObject*(SceneObject* from, std::string_view path)> findPath;
    std::vector<std::function<void()>> deferred;
};

class FieldReader {
  public:
    FieldReader(const nlohmann::json& fields, std::string pointer, SceneBuildContext& context,
                SceneObject* owner);

    bool read(std::string_view key, int& out);
    bool read(std::string_view key, float& out);
    bool read(std::string_view key, double& out);
    bool read(std::string_view key, bool& out);
    bool read(std::string_view key, std::string& out);
    bool read(std::string_view key, Vec2& out);
    bool read(std::string_view key, Vec3& out);
    bool read(std::string_view key, Color& out);
    bool read(std::string_view key, const Sprite*& out);
    bool read(std::string_view key, const AudioClip*& out);
    bool read(std::string_view key, std::vector<int>& out);
    bool read(std::string_view key, std::vector<float>& out);
    bool read(std::string_view key, std::vector<std::string>& out);
    bool read(std::string_view key, std::vector<const Sprite*>& out);
    bool read(std::string_view key, std::vector<const AudioClip*>& out);
    bool read(std::string_view key, Handle<SceneObject>& out);
    bool read(std::string_view key, std::vector<Handle<SceneObject>>& out);

    // A reference to the component of type T on the object at a path.
    template <typename T>
    bool read(std::string_view key, Handle<T>& out) {
        return readReference(key, [&out](SceneObject* object, const std::string& ptr) {
            out = Handle<T>(requireOn<T>(object, ptr));
        });
    }
    template <typename T>
    bool read(std::string_view key, std::vector<Handle<T>>& out) {
        const nlohmann::json* value = take(key);
        if (!value) return false;
        if (!value->is_array()) fail(pointerOf(key), "expected an array of object paths");
        out.assign(value->size(), Handle<T>());
        for (size_t i = 0; i < value->size(); ++i) {
            deferReference((*value)[i], pointerOf(key) + "/" + std::to_string(i),
                           [&out, i](SceneObject* object, const std::string& ptr) {
                               out[i] = Handle<T>(requireOn<T>(object, ptr));
                           });
        }
        return true;
    }

    // An array of records (e.g. item categories): `each` reads one record's fields.
    template <typename R>
    bool readRecords(std::string_view key, std::vector<R>& out,
                     const std::function<void(R&, FieldReader&)>& each) {
        const nlohmann::json* value = take(key);
        if (!value) return false;
        if (!value->is_array()) fail(pointerOf(key), "expected an array of records");
        out.assign(value->size(), R{});
        for (size_t i = 0; i < value->size(); ++i) {
            const std::string ptr = pointerOf(key) + "/" + std::to_string(i);
            if (!(*value)[i].is_object()) fail(ptr, "expected a record");
            FieldReader record((*value)[i], ptr, context_, owner_);
            each(out[i], record);
            record.finish();
        }
        return true;
    }

    // A nested record (an object of named fields): `each` reads its fields; any it leaves
    // unread is an error.
    bool readRecord(std::string_view key, const std::function<void(FieldReader&)>& each) {
        const nlohmann::json* value = take(key);
        if (!value) return false;
        if (!value->is_object()) fail(pointerOf(key), "expected a record");
        FieldReader record(*value, pointerOf(key), context_, owner_);
        each(record);
        record.finish();
        return true;
    }

    // The raw value, for fields whose type the component decides; null when absent.
    const nlohmann::json* readRaw(std::string_view key) { return take(key); }

    // Fails on any field nobody read.
    void finish();
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const;
    std::string pointerOf(std::string_view key) const;
    // Errors about `key` point under `base` instead (a key that came from a fragment).
    void placeKey(std::string key, std::string base) { placed_[std::move(key)] = std::move(base); }
    SceneObject* owner() const { return owner_; }

  private:
    const nlohmann::json* take(std::string_view key);
    using Resolve = std::function<void(SceneObject*, const std::string&)>;
    bool readReference(std::string_view key, Resolve resolve);
    void deferReference(const nlohmann::json& value, const std::string& pointer, Resolve resolve);
    // Runs after this reader is gone, so it must not touch the reader.
    template <typename T>
    static T* requireOn(SceneObject* object, const std::string& pointer);
    static std::string objectPath(SceneObject* object);
    // Where a value sits: a field, or an element of it. The pointer is spelled out only for an
    // error: a scene reads thousands of fields and fails on none.
    struct Spot {
        std::string_view key;
        int index = -1;  // the element of an array field, or -1 for the field itself
    };
    std::string pointerAt(Spot at) const;
    float number(const nlohmann::json& v, Spot at) const;
    const Sprite* sprite(const nlohmann::json& v, Spot at) const;
    const AudioClip* clip(const nlohmann::json& v, Spot at) const;

    const nlohmann::json& fields_;
    std::string pointer_;
    SceneBuildContext& context_;
    SceneObject* owner_;
    // The values read so far (a handful per object: a list beats a set of key copies).
    std::vector<const nlohmann::json*> consumed_;
    std::map<std::string, std::string, std::less<>> placed_;
};

}  // namespace platform

#include "platform/scene/scene_object.h"

namespace platform {
template <typename T>
T* FieldReader::requireOn(SceneObject* object, const std::string& pointer) {
    T* component = object ? object->getComponent<T>() : nullptr;
    if (!component) {
        throw SceneDataError(
            pointer, "object '" + objectPath(object) + "' lacks the component this field needs");
    }
    return component;
}
}  // namespace platform
