/*
 * Turns the JSON fields of one object into typed C++ values, checking them on the way. Reads look
 * their key up through take, which notes the value as consumed; an absent key gives false and
 * leaves the output alone, so defaults survive, and a value that fails its check throws
 * SceneDataError. finish compares those notes with the fields, so it has to come after the last
 * read. Plain values and assets are stored at once, while object paths are queued in the shared
 * context and fill their handles later, when the outputs must still be in place.
 */
#include "platform/data/field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data/json_text.h"
#include "platform/scene/scene_object.h"

namespace platform {
using nlohmann::json;

// Both `fields` and `context` are held by reference, so they must outlive the reader; the context
// must also outlive the callbacks queued in it.
FieldReader::FieldReader(const json& fields, std::string pointer, SceneBuildContext& context,
                         SceneObject* owner)
    : fields_(fields), pointer_(std::move(pointer)), context_(context), owner_(owner) {}

// A placed key swaps the whole base, not just a prefix: with pointer_ "/objects/3", key "size"
// gives "/objects/3/size", but placed under "/parts/a" it gives "/parts/a/size".
std::string FieldReader::pointerOf(std::string_view key) const {
    auto placed = placed_.find(key);
    return (placed == placed_.end() ? pointer_ : placed->second) + "/" + jsonPointerToken(key);
}

void FieldReader::fail(const std::string& pointer, const std::string& message) const {
    throw SceneDataError(pointer, message);
}

// Notes the address of the value inside fields_, not its key, so the JSON must not change between
// the first read and finish. The value counts as consumed even if the caller then rejects its
// type.
const json* FieldReader::take(std::string_view key) {
    auto it = fields_.find(key);
    if (it == fields_.end()) return nullptr;
    consumed_.push_back(&*it);
    return &*it;
}

void FieldReader::finish() {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        // "type" may stay unread, in nested records too, since they are finished through this same
        // method.
        if (it.key() == "type") continue;
        if (std::find(consumed_.begin(), consumed_.end(), &it.value()) == consumed_.end())
            fail(pointerOf(it.key()), "unknown field '" + it.key() + "'");
    }
}

std::string FieldReader::pointerAt(Spot at) const {
    return at.index < 0 ? pointerOf(at.key) : pointerOf(at.key) + "/" + std::to_string(at.index);
}

float FieldReader::number(const json& v, Spot at) const {
    if (!v.is_number()) fail(pointerAt(at), "expected a number");
    const double wide = v.get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined:
    // 1e39 is a fine double but is refused here.
    if (!std::isfinite(wide) || std::abs(wide) > std::numeric_limits<float>::max())
        fail(pointerAt(at), "number out of range");
    return static_cast<float>(wide);
}

bool FieldReader::read(std::string_view key, int& out) {
    const json* v = take(key);
    if (!v) return false;
    // A number written with a fraction or exponent is stored as floating point, so 3.0 is refused
    // as well as 3.5.
    if (!v->is_number_integer()) fail(pointerOf(key), "expected an integer");
    const auto wide = v->get<long long>();
    // Tested in the wider type, before the cast could change the value: 3000000000 fails here
    // instead of turning negative.
    if (wide < INT32_MIN || wide > INT32_MAX) fail(pointerOf(key), "integer out of range");
    out = static_cast<int>(wide);
    return true;
}

bool FieldReader::read(std::string_view key, float& out) {
    const json* v = take(key);
    if (!v) return false;
    out = number(*v, {key});
    return true;
}

bool FieldReader::read(std::string_view key, double& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_number()) fail(pointerOf(key), "expected a number");
    out = v->get<double>();
    if (!std::isfinite(out)) fail(pointerOf(key), "number out of range");
    return true;
}

bool FieldReader::read(std::string_view key, bool& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_boolean()) fail(pointerOf(key), "expected true or false");
    out = v->get<bool>();
    return true;
}

bool FieldReader::read(std::string_view key, std::string& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_string()) fail(pointerOf(key), "expected a string");
    out = v->get<std::string>();
    return true;
}

bool FieldReader::read(std::string_view key, Vec2& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_array() || v->size() != 2) fail(pointerOf(key), "expected [x, y]");
    // Braces evaluate left to right, so the first bad element is the one reported, and `out` is
    // assigned only after both have passed.
    out = {number((*v)[0], {key, 0}), number((*v)[1], {key, 1})};
    return true;
}

bool FieldReader::read(std::string_view key, Vec3& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_array() || v->size() < 2 || v->size() > 3)
        fail(pointerOf(key), "expected [x, y, z]");
    // Two elements are enough: [4, 5] gives z = 0.
    out = {number((*v)[0], {key, 0}), number((*v)[1], {key, 1}),
           v->size() == 3 ? number((*v)[2], {key, 2}) : 0.0f};
    return true;
}

bool FieldReader::read(std::string_view key, Color& out) {
    const json* v = take(key);
    if (!v) return false;
    if (v->is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = v->get<std::string>();
        // The length is tested first, so s[0] is never looked at in an empty string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            fail(pointerOf(key), "expected a colour like \"#A4243B\"");
        // Turns the two digits at `at` into a channel: in "#A4243B", hex(1) reads A4, which is
        // 164, and gives 164 / 255, about 0.643.
        auto hex = [&](size_t at) {
            try {
                return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f;
            } catch (...) {
                // fail never returns, which is why the lambda needs no value on this path. Its
                // exception leaves from inside the handler, so it is not caught again here.
                fail(pointerOf(key), "expected a colour like \"#A4243B\"");
            }
        };
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return true;
    }
    if (!v->is_array() || v->size() < 3 || v->size() > 4)
        fail(pointerOf(key), "expected [r, g, b, a] or \"#RRGGBB\"");
    // Array channels are taken as written, not divided by 255 as the hex form is; a missing alpha
    // means opaque in both forms.
    out = {number((*v)[0], {key, 0}), number((*v)[1], {key, 1}), number((*v)[2], {key, 2}),
           v->size() == 4 ? number((*v)[3], {key, 3}) : 1.0f};
    return true;
}

// An asset path (or null) resolved through `load`, which says why when it finds nothing.
// `where` spells out the value's pointer, for an error.
template <typename Asset, typename Where, typename Load>
static const Asset* resolveAsset(const FieldReader& reader, const json& v, Where where,
                                 const char* expected, Load load) {
    // Null is a valid "no asset": the caller stores a null pointer and still returns true, so it
    // overrides a default where an absent key would not.
    if (v.is_null()) return nullptr;
    if (!v.is_string()) reader.fail(where(), expected);
    std::string error;
    const Asset* asset = load(v.get<std::string>(), &error);
    // The loader's own message becomes the error text, joined here with the pointer that only the
    // reader knows.
    if (!asset) reader.fail(where(), error);
    return asset;
}

const Sprite* FieldReader::sprite(const json& v, Spot at) const {
    return resolveAsset<Sprite>(
        *this, v, [&] { return pointerAt(at); }, "expected a sprite path",
        [this](const std::string& path, std::string* error) {
            return context_.assets->sprite(path, error);
        });
}

const AudioClip* FieldReader::clip(const json& v, Spot at) const {
    return resolveAsset<AudioClip>(
        *this, v, [&] { return pointerAt(at); }, "expected a sound clip path",
        [this](const std::string& path, std::string* error) {
            return context_.assets->clip(path, error);
        });
}

bool FieldReader::read(std::string_view key, const Sprite*& out) {
    const json* v = take(key);
    if (!v) return false;
    out = sprite(*v, {key});
    return true;
}

bool FieldReader::read(std::string_view key, const AudioClip*& out) {
    const json* v = take(key);
    if (!v) return false;
    out = clip(*v, {key});
    return true;
}

// `each(element, i)` reads element i.
template <typename T, typename Each>
static bool readArray(FieldReader& reader, const json* v, std::string_view key, std::vector<T>& out,
                      Each each) {
    if (!v) return false;
    if (!v->is_array()) reader.fail(reader.pointerOf(key), "expected an array");
    // Cleared only once the value is known to be an array. An element that fails later throws and
    // leaves `out` holding the ones before it.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) out.push_back(each((*v)[i], static_cast<int>(i)));
    return true;
}

bool FieldReader::read(std::string_view key, std::vector<int>& out) {
    return readArray(*this, take(key), key, out, [this, key](const json& e, int i) {
        if (!e.is_number_integer()) fail(pointerAt({key, i}), "expected an integer");
        return e.get<int>();
    });
}

bool FieldReader::read(std::string_view key, std::vector<float>& out) {
    return readArray(*this, take(key), key, out, [this, key](const json& e, int i) {
        return number(e, {key, i});
    });
}

bool FieldReader::read(std::string_view key, std::vector<std::string>& out) {
    return readArray(*this, take(key), key, out, [this, key](const json& e, int i) {
        if (!e.is_string()) fail(pointerAt({key, i}), "expected a string");
        return e.get<std::string>();
    });
}

bool FieldReader::read(std::string_view key, std::vector<const Sprite*>& out) {
    return readArray(*this, take(key), key, out, [this, key](const json& e, int i) {
        return sprite(e, {key, i});
    });
}

bool FieldReader::read(std::string_view key, std::vector<const AudioClip*>& out) {
    return readArray(*this, take(key), key, out, [this, key](const json& e, int i) {
        return clip(e, {key, i});
    });
}

void FieldReader::deferReference(const json& value, const std::string& pointer, Resolve resolve) {
    // Nothing is queued for null, so the handle keeps the value it has now.
    if (value.is_null()) return;
    if (!value.is_string()) fail(pointer, "expected an object path");
    std::string path = value.get<std::string>();
    SceneObject* from = owner_;
    SceneBuildContext& context = context_;
    // Captures copies of the path, pointer and owner, and the context itself rather than `this`,
    // because the reader may be gone when this runs. That is also why it throws directly instead
    // of calling fail.
    context_.deferred.push_back([&context, from, path, pointer, resolve] {
        SceneObject* target = context.findPath(from, path);
        if (!target) throw SceneDataError(pointer, "no object at path '" + path + "'");
        resolve(target, pointer);
    });
}

bool FieldReader::readReference(std::string_view key, Resolve resolve) {
    const json* v = take(key);
    if (!v) return false;
    deferReference(*v, pointerOf(key), std::move(resolve));
    return true;
}

// True means the field was present, not that the object was found; `out` is written when the
// queued callback runs, so it must not move or die before then.
bool FieldReader::read(std::string_view key, Handle<SceneObject>& out) {
    return readReference(key, [&out](SceneObject* object, const std::string&) {
        out = Handle<SceneObject>(object);
    });
}

bool FieldReader::read(std::string_view key, std::vector<Handle<SceneObject>>& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_array()) fail(pointerOf(key), "expected an array of object paths");
    // Sized up front so that every out[i] exists when its callback runs; the vector must not
    // shrink until then. Null elements stay as default handles and keep their position.
    out.assign(v->size(), Handle<SceneObject>());
    for (size_t i = 0; i < v->size(); ++i) {
        deferReference((*v)[i], pointerOf(key) + "/" + std::to_string(i),
                       [&out, i](SceneObject* object, const std::string&) {
                           out[i] = Handle<SceneObject>(object);
                       });
    }
    return true;
}

// Accepts null so that requireOn can build its error message even without an object.
std::string FieldReader::objectPath(SceneObject* object) {
    return object ? object->path() : "?";
}

}  // namespace platform
