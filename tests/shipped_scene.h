#pragma once
// Parts of the scenes that ship, for tests that check what the player gets rather than a copy:
// builds a scene of assets/scenes/build.json and hands over one object of it, detached, with
// its subtree. The rest of the scene is dropped without ever waking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/layout.h"

namespace testing_support {

// The object at `path` ("Canvas/AdTestPanel", or a root's name) of scene `buildIndex`; null,
// with a test failure, when the scene does not build or has no such object.
inline std::unique_ptr<platform::SceneObject> takeFromShippedScene(platform::Engine& engine,
                                                                   int buildIndex,
                                                                   std::string_view path) {
    auto roots = engine.sceneLoader().build(buildIndex);
    if (!roots) {
        ADD_FAILURE() << "scene " << buildIndex << ": " << engine.sceneLoader().lastError();
        return nullptr;
    }
    const std::string_view rootName = path.substr(0, path.find('/'));
    for (auto& root : *roots) {
        if (root->name() != rootName) continue;
        if (rootName.size() == path.size()) return std::move(root);
        platform::SceneObject* at = root.get();
        std::string_view rest = path.substr(rootName.size() + 1);
        while (at) {
            const std::string_view part = rest.substr(0, rest.find('/'));
            platform::SceneObject* next = nullptr;
            for (const auto& child : at->children()) {
                if (child->name() == part) {
                    next = child.get();
                    break;
                }
            }
            at = next;
            if (part.size() == rest.size()) break;
            rest = rest.substr(part.size() + 1);
        }
        if (at) return at->parent()->detachChild(at);
    }
    ADD_FAILURE() << "scene " << buildIndex << " has no object at " << path;
    return nullptr;
}

// Adopts `object` into the running scene under a fresh root "Canvas" carrying a canvas, as the
// interface parts of a scene sit; returns it, or null when there is nothing to adopt.
inline platform::SceneObject* adoptUnderCanvas(platform::Engine& engine,
                                               std::unique_ptr<platform::SceneObject> object) {
    if (!object) return nullptr;
    auto canvas = std::make_unique<platform::SceneObject>(engine, "Canvas");
    canvas->addComponent<platform::Canvas>();
    platform::SceneObject* raw = canvas->addChild(std::move(object));
    engine.adoptRoot(std::move(canvas));
    return raw;
}

}  // namespace testing_support
