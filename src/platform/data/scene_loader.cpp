/*
 * Turns a scene's JSON into a tree of scene objects, with the file reading optionally done
 * beforehand on another thread. A build index leads through a table to a file, whose document goes
 * to a Builder; that merges templates and fragments into the objects' data, makes the objects
 * depth first and resolves put-off references last. Builder errors are exceptions, turned into one
 * line by buildFromDocument, while the partly built roots die with the Builder. Documents read
 * ahead wait in prepared_ or early_, and build uses one while its path and stamp still match. The
 * loader's members have no lock, so its methods belong on one thread.
 */
#include "platform/data/scene_loader.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <thread>

#include "platform/data/field_reader.h"
#include "platform/data/json_text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/system/file_io.h"
#include "platform/system/log.h"
#include "platform/ui/layout.h"

namespace platform {
using nlohmann::json;

namespace {

// Bounds that keep a hostile or mistaken file from exhausting the machine.
constexpr int kMaxTemplateDepth = 16;
// Counts the files open on the way to an object, through includes and through the children of
// fragments alike, so eight may nest and a ninth is refused.
constexpr size_t kMaxIncludeDepth = 8;
// Root objects are at depth 0, so a tree may have 65 levels. The limit bounds the recursion of
// buildInto.
constexpr int kMaxTreeDepth = 64;
// The error text in buildInto spells this number out, so the two have to change together.
constexpr int kMaxRepeat = 1000;
// Repeats multiply: 1000 copies that each hold a child repeated 1000 times would make a million
// objects, though each count is within kMaxRepeat. This total is what stops them.
constexpr size_t kMaxObjects = 50000;

// Every string of the scene that names a sprite file. Their sizes are read together before the
// build, on a few threads, rather than one file after another as the build meets them.
void collectSpritePaths(const json& value, std::vector<std::string>& out) {
    // The test is on the ending of the text, whatever key it stands under, and is case-sensitive.
    // Duplicates are kept. An include is seen here as a plain string, so sprites named within the
    // fragment are not gathered.
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.ends_with(".svg") || text.ends_with(".png")) out.push_back(text);
    } else if (value.is_structured()) {
        for (const json& element : value) collectSpritePaths(element, out);
    }
}

int assetThreads() {
    // hardware_concurrency may return 0 when the count is unknown, and the clamp covers that: 0
    // gives 1 thread, 4 gives 3 and 16 gives 4.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1);
}

using FragmentCache = SceneLoader::FragmentCache;
using FileStamp = SceneLoader::FileStamp;

// Good for one build: the roots are moved out at the end, and the object count and deferred
// references are not reset. Errors leave it as exceptions.
class Builder {
  public:
    // The objects are made for `engine`; their sprites come from `assets`.
    Builder(Engine& engine, Assets& assets, const json& doc, FragmentCache& fragments)
        : engine_(engine), assets_(assets), doc_(doc), fragments_(fragments) {
        context_.assets = &assets;
        // The callback holds this Builder's address, so the Builder must stay where it was made
        // for as long as the context is in use.
        context_.findPath = [this](SceneObject* from, std::string_view path) {
            return resolve(from, path);
        };
    }

    SceneRoots build() {
        if (!doc_.is_object()) throw SceneDataError("", "a scene file holds one JSON object");
        // A misspelt top-level key stops the build here instead of being passed over. The value of
        // "name" is accepted without being looked at.
        for (auto it = doc_.begin(); it != doc_.end(); ++it) {
            if (it.key() != "name" && it.key() != "templates" && it.key() != "objects") {
                throw SceneDataError("/" + it.key(), "unknown key '" + it.key() + "'");
            }
        }
        if (auto t = doc_.find("templates"); t != doc_.end() && !t->is_object()) {
            throw SceneDataError("/templates", "expected an object of named templates");
        }
        auto objects = doc_.find("objects");
        if (objects == doc_.end() || !objects->is_array()) {
            throw SceneDataError("/objects", "expected an array of objects");
        }
        Source scene;
        // A scene without templates gets an empty object rather than null, because null marks a
        // fragment in expand. A bad name then reads "unknown template", not "a fragment cannot use
        // templates".
        static const json kNoTemplates = json::object();
        const auto t = doc_.find("templates");
        scene.templates = t != doc_.end() ? &*t : &kNoTemplates;
        for (size_t i = 0; i < objects->size(); ++i) {
            buildInto(nullptr, (*objects)[i], "/objects/" + std::to_string(i), scene, 0);
        }
        // References wait until the last object is in place, so a path can lead to an object that
        // stands later in the file than the one naming it.
        for (auto& resolveReference : context_.deferred) resolveReference();
        return std::move(roots_);
    }

  private:
    // Where an object's data comes from: the scene file, or a fragment it includes. Fragments
    // have no templates of their own and cannot see the scene's.
    struct Source {
        // Null inside a fragment; for the scene file it points at an object, if need be an empty
        // one.
        const json* templates = nullptr;
        // Resolved paths, used both to limit the nesting and to find a fragment that includes
        // itself.
        std::vector<std::string> fragments;  // included on the way here, outermost first
    };
    // An object's data once templates and fragments are merged in, with the place in a fragment
    // of each key that came from one, so that errors point into the fragment.
    struct Origin {
        std::string pointer;  // "<include pointer>: <fragment file>: " for the fragment's root
        Source source;
    };
    // Holds pointers into the scene document or the fragment cache while nothing is overridden, so
    // neither may drop that data during the build.
    struct Expanded {
        // The data as written when nothing was merged in (read in place, not copied: an
        // object's data holds all its children's), else the merged copy.
        const json* given = nullptr;
        std::optional<json> merged;
        // A key missing here was written by the scene file, in the object itself or in a template.
        // std::less<> lets pointerIn search by string_view without making a string.
        std::map<std::string, Origin, std::less<>> fromFragment;

        const json& spec() const { return merged ? *merged : *given; }
        // Copies on the first write, so the template or cached fragment behind `given` is not
        // changed by the object that uses it.
        json& own() {
            if (!merged) merged = *given;
            return *merged;
        }
    };

    // The pointer of the root of a fragment reads "/", as a file's root does.
    static std::string at(const std::string& ptr) { return ptr.ends_with(": ") ? ptr + "/" : ptr; }

    // Follows the template or include first, recursively, then lays the object's own keys on top.
    // Keys are replaced whole, not merged: if a template has a position and components [A], and
    // the object has components [B], the result has the template's position and just [B]. `spec`
    // must outlive the result, which may point to it.
    Expanded expand(const json& spec, const std::string& ptr, const Source& source, int depth) {
        if (!spec.is_object()) throw SceneDataError(at(ptr), "expected an object");
        const auto t = spec.find("template");
        const auto inc = spec.find("include");
        if (t != spec.end() && inc != spec.end()) {
            throw SceneDataError(ptr + "/include",
                                 "an object takes a template or an include, not both");
        }
        Expanded merged;
        if (inc != spec.end()) {
            merged = include(*inc, ptr, source, depth);
        } else if (t != spec.end()) {
            // Templates have no check for cycles by name, so this is also what stops one that uses
            // itself. Each step adds one to depth, starting from 0.
            if (depth > kMaxTemplateDepth)
                throw SceneDataError(ptr + "/template", "templates nest too deeply");
            if (!t->is_string())
                throw SceneDataError(ptr + "/template", "expected a template name");
            if (!source.templates) {
                throw SceneDataError(ptr + "/template", "a fragment cannot use templates");
            }
            const std::string name = t->get<std::string>();
            if (!source.templates->contains(name)) {
                throw SceneDataError(ptr + "/template", "unknown template '" + name + "'");
            }
            // The pointer moves to the template, so errors in its structure are reported there.
            // Its keys get no entry in fromFragment, however, so a bad "repeat" taken from it is
            // reported under the object that uses it.
            merged = expand((*source.templates)[name], "/templates/" + name, source, depth + 1);
        } else {
            Expanded plain;
            plain.given = &spec;
            return plain;
        }
        // The object's own keys override what the template or fragment gave.
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            // Both keys are used up at this point and are left out at each level, so the merged
            // data handed to FieldReader holds neither.
            if (it.key() == "template" || it.key() == "include") continue;
            merged.own()[it.key()] = it.value();
            // The value now belongs to the overriding object. Its errors must point there, and if
            // the key is "children", they must be built with that object's templates, not the
            // fragment's source.
            merged.fromFragment.erase(it.key());
        }
        return merged;
    }

    // `{"include": "fragments/x.json", ...}`: the fragment file (a path under scenes/) holds one
    // object, which may include others; the including object's keys override its keys.
    Expanded include(const json& value, const std::string& ptr, const Source& source, int depth) {
        const std::string where = ptr + "/include";
        if (!value.is_string()) throw SceneDataError(where, "expected a fragment path");
        const std::string file = "scenes/" + value.get<std::string>();
        // With eight files already on the way here, the next include fails before its path is
        // looked up.
        if (source.fragments.size() >= kMaxIncludeDepth) {
            throw SceneDataError(where, "fragments nest too deeply (" + file + ")");
        }
        std::string why;
        const auto path = assets_.resolve(file, &why);
        if (!path) throw SceneDataError(where, why);
        const std::string key = path->string();
        // Looks at the chain of files leading here, not at those used elsewhere, so one fragment
        // may appear many times side by side.
        if (std::find(source.fragments.begin(), source.fragments.end(), key) !=
            source.fragments.end()) {
            throw SceneDataError(where, "fragment " + file + " includes itself");
        }
        // Kept from an earlier build while the file keeps its stamp.
        const std::optional<FileStamp> stamp = FileStamp::of(*path);
        auto cached = fragments_.find(key);
        // A file whose stamp cannot be taken is read again, since nothing shows that the cached
        // document still matches it.
        if (cached != fragments_.end() && (!stamp || cached->second.stamp != *stamp)) {
            fragments_.erase(cached);
            cached = fragments_.end();
        }
        if (cached == fragments_.end()) {
            const std::optional<std::string> text = readWholeFile(*path);
            json doc;
            JsonProblem problem;
            if (!text || !parseJsonText(*text, doc, problem))
                throw SceneDataError(where, file + " is not valid JSON");
            // The stamp was taken before the reading. If the file changes between the two, the
            // stored stamp is the older one, and the next include reads the file again.
            SceneLoader::Fragment read{std::move(doc), stamp.value_or(FileStamp{})};
            cached = fragments_.emplace(key, std::move(read)).first;
        }
        // The chain is copied, so a fragment included by a sibling does not appear in it.
        Source inner{nullptr, source.fragments};
        inner.fragments.push_back(key);
        // For an object at "/objects/2" this gives "/objects/2: scenes/fragments/x.json: ", and a
        // key then adds "/repeat". The trailing ": " is what at() recognises as a fragment's root.
        const std::string base = at(ptr) + ": " + file + ": ";
        // The call may include further fragments and add them to the cache. std::map does not move
        // its elements, so the reference to this document stays good.
        Expanded merged = expand(cached->second.doc, base, inner, depth + 1);
        for (auto it = merged.spec().begin(); it != merged.spec().end(); ++it) {
            // A key that came from a deeper fragment already has its origin, and that nearer place
            // is kept.
            if (!merged.fromFragment.contains(it.key()))
                merged.fromFragment[it.key()] = Origin{base, inner};
        }
        return merged;
    }

    // Expands the data once and builds each copy from the same result. With a repeat of 0 nothing
    // is built, but a bad template or include is still reported.
    void buildInto(SceneObject* parent, const json& rawSpec, const std::string& ptr,
                   const Source& source, int depth) {
        if (depth > kMaxTreeDepth) throw SceneDataError(at(ptr), "objects nest too deeply");
        // Template depth starts again from 0 for each object; only the tree depth carries on to
        // the children.
        const Expanded expanded = expand(rawSpec, ptr, source, 0);
        const json& spec = expanded.spec();
        int repeat = 1;
        if (auto r = spec.find("repeat"); r != spec.end()) {
            // A number written as 3.0 is not an integer to the JSON library and is refused. The
            // range is checked as long long, before the narrowing to int below.
            if (!r->is_number_integer() || r->get<long long>() < 0 ||
                r->get<long long>() > kMaxRepeat) {
                throw SceneDataError(pointerIn(expanded, ptr, "repeat"),
                                     "expected a count from 0 to 1000");
            }
            repeat = r->get<int>();
        }
        for (int i = 0; i < repeat; ++i) buildOne(parent, expanded, ptr, source, depth, i);
    }

    static std::string pointerIn(const Expanded& expanded, const std::string& ptr,
                                 std::string_view key) {
        // Keys from a fragment get the fragment's place and the rest get the object's own pointer,
        // so the line sends the reader to the text that has to change.
        auto it = expanded.fromFragment.find(key);
        return (it == expanded.fromFragment.end() ? ptr : it->second.pointer) + "/" +
               std::string(key);
    }

    static std::string instanceName(std::string name, int index) {
        const std::string token = "{i}";
        // The search restarts from the front after each replacement and ends because digits cannot
        // form a new token. "row{i}_{i}" with index 2 becomes "row2_2"; an object without a repeat
        // has index 0.
        for (size_t at = name.find(token); at != std::string::npos; at = name.find(token)) {
            name.replace(at, token.size(), std::to_string(index));
        }
        return name;
    }

    void buildOne(SceneObject* parent, const Expanded& expanded, const std::string& ptr,
                  const Source& source, int depth, int index) {
        const json& spec = expanded.spec();
        // Counted for each copy and before the object is made, so the limit holds however the
        // objects are nested.
        if (++objectCount_ > kMaxObjects)
            throw SceneDataError(at(ptr), "too many objects in one scene");
        SceneBuildContext& ctx = context_;
        // Object-level keys are read like component fields, so unknown keys are caught too.
        std::string name = "SceneObject";
        auto owned = std::make_unique<SceneObject>(engine_, name);
        // The move below hands over ownership without moving the object, so this pointer stays
        // good. With the object in the tree at once, an exception later on frees it along with the
        // roots.
        SceneObject* object = owned.get();
        if (parent)
            parent->addChild(std::move(owned));
        else
            roots_.push_back(std::move(owned));

        FieldReader keys(spec, ptr, ctx, object);
        // Has to come before the first read, so that an error in a fragment's key already points
        // into the fragment.
        for (const auto& [key, origin] : expanded.fromFragment) keys.placeKey(key, origin.pointer);
        keys.read("name", name);
        object->setName(instanceName(name, index));
        bool active = true;
        keys.read("active", active);
        if (!active) object->setActive(false);
        Vec3 position{}, step{}, scale{1, 1, 1};
        keys.read("position", position);
        keys.read("step", step);
        keys.read("scale", scale);
        // Copies are set out in a line from the first: position (1, 0, 0) with step (2, 0, 0) puts
        // the copy of index 3 at (7, 0, 0).
        object->setLocalPosition(position + step * static_cast<float>(index));
        object->setLocalScale(scale);
        int ignoredRepeat = 0;
        // buildInto has already checked and used the count. The key is read again so that finish()
        // does not take it for an unknown one.
        keys.read("repeat", ignoredRepeat);

        if (const json* rect = keys.readRaw("rect")) {
            if (!rect->is_object()) keys.fail(keys.pointerOf("rect"), "expected an object");
            // The rect is on the object before the listed components are made, so it is there when
            // their fields are read.
            auto* rt = object->addComponent<CanvasRect>();
            FieldReader rectFields(*rect, keys.pointerOf("rect"), ctx, object);
            rt->readFields(rectFields);
            rectFields.finish();
        }
        if (const json* components = keys.readRaw("components")) {
            if (!components->is_array())
                keys.fail(keys.pointerOf("components"), "expected an array");
            for (size_t c = 0; c < components->size(); ++c) {
                const std::string cptr = keys.pointerOf("components") + "/" + std::to_string(c);
                const json& cspec = (*components)[c];
                // The order of the tests matters: indexing a const json object with a missing key
                // is undefined, so contains() has to come first.
                if (!cspec.is_object() || !cspec.contains("type") || !cspec["type"].is_string()) {
                    throw SceneDataError(cptr, "a component needs a \"type\" string");
                }
                const std::string typeName = cspec["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::instance().find(typeName);
                if (!type)
                    throw SceneDataError(cptr + "/type",
                                         "unknown component type '" + typeName + "'");
                // The component is attached before its fields are read, so the object owns it if a
                // bad field throws.
                Component* component = object->attach(type->create());
                FieldReader fields(cspec, cptr, ctx, object);
                component->readFields(fields);
                fields.finish();
            }
        }
        if (const json* children = keys.readRaw("children")) {
            if (!children->is_array()) keys.fail(keys.pointerOf("children"), "expected an array");
            // Children written in a fragment are built with that fragment's source: they cannot
            // use the scene's templates, and its file counts towards their include chain. Children
            // written by the including object keep the source given here.
            auto fromFragment = expanded.fromFragment.find("children");
            const Source& childSource =
                fromFragment == expanded.fromFragment.end() ? source : fromFragment->second.source;
            for (size_t c = 0; c < children->size(); ++c) {
                buildInto(object, (*children)[c],
                          keys.pointerOf("children") + "/" + std::to_string(c), childSource,
                          depth + 1);
            }
        }
        // Comes last, since the keys read above have to be known before what is left over can be
        // called unknown.
        keys.finish();
    }

    // "./a/b" and "../a" are relative to the referring object; other paths start at a root.
    SceneObject* resolve(SceneObject* from, std::string_view path) const {
        // Walks the path one part at a time, with `at` as the object reached so far. "body/arm"
        // finds the root "body" and then its child "arm"; "../foot" starts at the parent of
        // `from`. Where names repeat, the first match is taken. Nothing is returned for an empty
        // path or a missing name.
        SceneObject* at = nullptr;
        std::string_view rest = path;
        if (rest.starts_with("./") || rest.starts_with("../") || rest == "." || rest == "..") {
            at = from;
        }
        size_t start = 0;
        bool first = true;
        while (start <= rest.size()) {
            const size_t slash = rest.find('/', start);
            const std::string_view part = rest.substr(
                start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            // Empty parts are skipped, so "/a//b/" leads to the same object as "a/b".
            if (!part.empty()) {
                if (part == ".") {
                } else if (part == "..") {
                    at = at ? at->parent() : nullptr;
                    // Going up from a root fails the whole lookup instead of starting again among
                    // the roots.
                    if (!at) return nullptr;
                } else if (first && !at) {
                    for (const auto& r : roots_) {
                        if (r->name() == part) {
                            at = r.get();
                            break;
                        }
                    }
                    if (!at) return nullptr;
                } else {
                    SceneObject* next = nullptr;
                    for (const auto& c : at->children()) {
                        if (c->name() == part) {
                            next = c.get();
                            break;
                        }
                    }
                    if (!next) return nullptr;
                    at = next;
                }
                first = false;
            }
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return at;
    }

    Engine& engine_;
    Assets& assets_;
    // Not copied, and expanded data points into it, so the document must outlive the Builder.
    const json& doc_;
    SceneBuildContext context_;
    // Owns the roots, and through them the tree, until build() hands them over.
    SceneRoots roots_;
    size_t objectCount_ = 0;
    FragmentCache& fragments_;
};

}  // namespace

// Reads the table from disk on each call, so an edited table counts from the next call on. Errors
// go to `error` alone; logging them is left to the caller.
std::optional<std::string> SceneLoader::sceneFile(int buildIndex, std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const std::string table = "scenes/build.json";
    std::string why;
    auto path = engine_.assets().resolve(table, &why);
    if (!path) return fail(table + ": /: " + why);
    const std::optional<std::string> text = readWholeFile(*path);
    json doc;
    JsonProblem problem;
    if (!text || !parseJsonText(*text, doc, problem)) {
        return fail(table + ": " +
                    (text ? problem.pointer + ": " + problem.what : "/: cannot be read"));
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        return fail(table + ": /scenes: expected an array of scene files");
    }
    const json& scenes = doc["scenes"];
    const std::string pointer = "/scenes/" + std::to_string(buildIndex);
    // The test for a negative index comes first, because the cast would turn -1 into a huge number
    // and hide what was wrong.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes.size()) {
        return fail(table + ": " + pointer + ": no scene has build index " +
                    std::to_string(buildIndex));
    }
    if (!scenes[buildIndex].is_string())
        return fail(table + ": " + pointer + ": expected a file name");
    const std::string file = "scenes/" + scenes[buildIndex].get<std::string>();
    // The table names the file; a name that leaves the folder or finds nothing is its fault.
    if (!engine_.assets().resolve(file, &why)) return fail(table + ": " + pointer + ": " + why);
    return file;
}

std::optional<SceneLoader::FileStamp> SceneLoader::FileStamp::of(
    const std::filesystem::path& file) {
    // Each call has its own code, because a successful second call would clear the error of the
    // first.
    std::error_code timeError, sizeError;
    FileStamp stamp{std::filesystem::last_write_time(file, timeError),
                    std::filesystem::file_size(file, sizeError)};
    if (timeError || sizeError) return std::nullopt;
    return stamp;
}

SceneLoader::~SceneLoader() {
    // The reading thread uses the engine's Assets, so the loader waits for it here, and the engine
    // has to outlive the loader. A future whose result was already taken is no longer valid and is
    // skipped.
    if (prepared_ && prepared_->ready.valid()) prepared_->ready.wait();
    for (auto& read : early_)
        if (read->ready.valid()) read->ready.wait();
    if (freeing_.valid()) freeing_.wait();
}

std::unique_ptr<SceneLoader::Prepared> SceneLoader::startReading(int buildIndex) {
    // No error string is passed, so a failure here makes no message.
    auto file = sceneFile(buildIndex);
    std::optional<std::filesystem::path> path;
    if (file) path = engine_.assets().resolve(*file);
    // What cannot be found is reported by the build itself, with its usual line.
    if (!path) return nullptr;
    // Taken before the thread starts, so a change to the file during the reading shows as a
    // different stamp when the build compares them.
    const std::optional<FileStamp> stamp = FileStamp::of(*path);
    if (!stamp) return nullptr;
    auto prepared = std::make_unique<Prepared>();
    prepared->index = buildIndex;
    prepared->file = *path;
    prepared->stamp = *stamp;
    const Assets* assets = &engine_.assets();
    try {
        // launch::async asks for a real thread. A deferred task would not start by itself, and the
        // poll in preparedUnbuilt would not see it become ready. The task holds the Assets pointer
        // and a copy of the path, nothing of the loader.
        prepared->ready = std::async(std::launch::async, [assets, file = *path] {
            Ready ready;
            const std::optional<std::string> text = readWholeFile(file);
            JsonProblem problem;
            try {
                ready.parsed = text && parseJsonText(*text, ready.doc, problem);
            } catch (const std::exception&) {
                ready.parsed = false;
            }
            if (ready.parsed) {
                std::vector<std::string> paths;
                collectSpritePaths(ready.doc, paths);
                // The sprites are read within the same task, so the future becomes ready when both
                // document and sprites are there.
                ready.sprites = assets->readSprites(std::move(paths), assetThreads());
            }
            return ready;
        });
    } catch (const std::system_error&) {
        return nullptr;  // no thread to spare: the build reads the file itself
    }
    return prepared;
}

std::unique_ptr<SceneLoader::Prepared> SceneLoader::takeEarly(int buildIndex) {
    auto it = std::find_if(early_.begin(), early_.end(),
                           [&](const auto& read) { return read->index == buildIndex; });
    if (it == early_.end()) return nullptr;
    // Moved out and erased before the next reading is added, since push_back may invalidate `it`.
    std::unique_ptr<Prepared> read = std::move(*it);
    early_.erase(it);
    // A scene the game comes back to is read again for the next time.
    if (std::find(again_.begin(), again_.end(), buildIndex) != again_.end()) {
        if (auto next = startReading(buildIndex)) early_.push_back(std::move(next));
    }
    return read;
}

void SceneLoader::prepare(int buildIndex) {
    if (prepared_ && prepared_->index == buildIndex) return;
    // Switching to another index waits for the old reading to end and then drops it, so the call
    // can block; asking for the same index again costs nothing.
    if (prepared_ && prepared_->ready.valid()) prepared_->ready.wait();
    prepared_.reset();
    // A reading already under way in early_ is taken over instead of being started a second time.
    prepared_ = takeEarly(buildIndex);
    if (!prepared_) prepared_ = startReading(buildIndex);
}

void SceneLoader::readEarly(int buildIndex, bool again) {
    // Noted before the early return below, so a scene that is already being read can still be
    // marked for another reading. Marks are not taken back.
    if (again && std::find(again_.begin(), again_.end(), buildIndex) == again_.end())
        again_.push_back(buildIndex);
    if ((prepared_ && prepared_->index == buildIndex) ||
        std::any_of(early_.begin(), early_.end(),
                    [&](const auto& read) { return read->index == buildIndex; }))
        return;
    if (auto read = startReading(buildIndex)) early_.push_back(std::move(read));
}

int SceneLoader::preparedUnbuilt() {
    if (!prepared_ || prepared_->builtAhead) return -1;
    // The order matters: once wait() has taken the result the future is no longer valid, and
    // polling it would be undefined. The zero timeout makes this a look, not a wait.
    if (!prepared_->got &&
        prepared_->ready.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return -1;
    // The result is there by now, so wait() does not block. A document that failed to parse gives
    // -1 as well.
    return prepared_->wait().parsed ? prepared_->index : -1;
}

bool SceneLoader::buildPreparedInto(Engine& into) {
    if (preparedUnbuilt() < 0) return false;
    // Set before the build, so a failed attempt is not repeated on the next call. The document
    // stays in prepared_ for build() to use at the switch.
    prepared_->builtAhead = true;
    Ready& ready = prepared_->wait();
    // Adopted now rather than at the switch: the same sprites either way.
    engine_.assets().adopt(std::move(ready.sprites));
    // build() adopts the same member later, and this leaves it an empty batch instead of a
    // moved-from one.
    ready.sprites = {};
    // While this is set, fail() neither logs nor touches lastError_, which is why the empty label
    // below does no harm.
    quiet_ = true;
    std::string error;
    std::optional<SceneRoots> built = buildFromDocument(ready.doc, "", &error, true, &into);
    quiet_ = false;
    if (!built) return false;
    into.holdUnstarted(std::move(*built), prepared_->index);
    return true;
}

std::optional<SceneRoots> SceneLoader::build(int buildIndex) {
    std::string error;
    auto file = sceneFile(buildIndex, &error);
    std::optional<std::filesystem::path> path;
    if (file) path = engine_.assets().resolve(*file, &error);
    if (!path) {
        lastError_ = error;
        log::error(error);
        return std::nullopt;
    }
    // What was read ahead, or else early, is what the build starts from.
    std::unique_ptr<Prepared> prepared;
    // A scene prepared under another index stays where it is, and just the early readings are
    // searched.
    if (prepared_ && prepared_->index == buildIndex)
        prepared = std::move(prepared_);
    else
        prepared = takeEarly(buildIndex);
    if (prepared && prepared->file == *path) {
        // Blocks until the reading is finished. If the document did not parse or the stamp has
        // changed, control falls through to a fresh reading below, which also produces the error
        // line.
        Ready& ready = prepared->wait();
        // Read again when the file changed since: the build is of the file as it is now.
        if (ready.parsed && FileStamp::of(*path) == prepared->stamp) {
            engine_.assets().adopt(std::move(ready.sprites));
            // The outcome is final, even a failure: the file is unchanged, so it is not read a
            // second time.
            std::optional<SceneRoots> built = buildFromDocument(ready.doc, *file, nullptr, true);
            // A big scene's document takes a while to free: not on the way to its first frame.
            if (freeing_.valid()) freeing_.wait();
            try {
                // Assigning null destroys the document inside the task, on its thread, instead of
                // leaving it to whoever lets go of the lambda.
                freeing_ = std::async(std::launch::async,
                                      [doc = std::move(ready.doc)]() mutable { doc = nullptr; });
            } catch (const std::system_error&) {
                // no thread to spare: freed here
            }
            return built;
        }
    }
    const std::optional<std::string> text = readWholeFile(*path);
    if (!text) {
        lastError_ = *file + ": /: cannot be read";
        log::error(lastError_);
        return std::nullopt;
    }
    return buildFromText(*text, *file, nullptr);
}

std::optional<SceneRoots> SceneLoader::fail(const std::string& line, std::string* error) {
    // The caller's string is filled even in quiet mode, which holds back just the log and
    // lastError_.
    if (error) *error = line;
    if (quiet_) return std::nullopt;
    lastError_ = line;
    log::error(line);
    return std::nullopt;
}

std::optional<SceneRoots> SceneLoader::buildFromText(const std::string& text,
                                                     const std::string& label, std::string* error) {
    json doc;
    JsonProblem problem;
    // Guards the parsing alone; buildFromDocument turns its own exceptions into error lines.
    try {
        if (!parseJsonText(text, doc, problem))
            return fail(label + ": " + problem.pointer + ": " + problem.what, error);
    } catch (const std::exception& e) {
        return fail(label + ": /: " + e.what(), error);
    }
    return buildFromDocument(doc, label, error);
}

std::optional<SceneRoots> SceneLoader::buildFromDocument(const json& doc, const std::string& label,
                                                         std::string* error, bool spritesRead,
                                                         Engine* into) {
    try {
        // Sprites read ahead are all there is to read: one that could not be read then is
        // reported by the build when it asks for it.
        if (!spritesRead) {
            std::vector<std::string> paths;
            collectSpritePaths(doc, paths);
            // Sizes already known are not read again, so a rebuild with no new sprites starts no
            // threads.
            std::erase_if(paths,
                          [&](const std::string& p) { return engine_.assets().knowsSprite(p); });
            if (!paths.empty())
                engine_.assets().adopt(
                    engine_.assets().readSprites(std::move(paths), assetThreads()));
        }
        // The objects may belong to another engine, but sprites and fragments come from this
        // loader either way, so a build ahead also fills the fragment cache for the build at the
        // switch.
        Builder builder(into ? *into : engine_, engine_.assets(), doc, fragments_);
        return builder.build();
    } catch (const SceneDataError& e) {
        // An empty pointer means the document as a whole and is written "/". A full line reads
        // like "scenes/a.json: /objects/0/repeat: expected a count from 0 to 1000".
        return fail(label + ": " + (e.pointer().empty() ? "/" : e.pointer()) + ": " + e.message(),
                    error);
    } catch (const std::exception& e) {
        return fail(label + ": /: " + e.what(), error);
    }
}

}  // namespace platform
