#pragma once
// A data folder with a preference store, and a small world to finish looks in: a subject of two
// sprite layers on a backdrop, and screens (bare components) that finish them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/finished_look.h"
#include "lookbook/look_keeper.h"
#include "lookbook/look_store.h"
#include "platform/display/picture.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "scratch_dir.h"

namespace lookbook_test {

namespace fs = std::filesystem;

inline fs::path freshDir(const std::string& name) {
    return scratch::freshDir("shaadi-lookbook", name);
}

// A file's bytes; empty when it cannot be read.
inline std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The preference store makes the file the looks live in, as the game does at start.
inline void makeSavedGame(const fs::path& dataDir) {
    auto prefs = platform::openPreferenceStore(lookbook::databaseIn(dataDir));
    ASSERT_NE(prefs, nullptr);
    prefs->setInt("GameCoins", 100);
}

// A screen that finishes looks.
class Finisher : public platform::Component {};

class LookWorld {
  public:
    explicit LookWorld(const fs::path& dataDir)
        : engine_(platform::EngineConfig{SHAADI_ASSETS, 1, false}), keeper_(dataDir) {
        backdrop_ = layer("Backdrop", nullptr, "sprites/backgrounds/bg_stage_default.svg");
        subject_ = engine_.createObject("Subject");
        subject_->setLocalScale({0.2f, 0.2f, 1});
        body_ = layer("SkinSlot", subject_, "sprites/dressup/worn/skin_01.svg");
        outfit_ = layer("LehengaSlot", subject_, "sprites/dressup/worn/lehenga_03.svg");
        screen_ = engine_.createObject("Screen");
        finisher_ = screen_->addComponent<Finisher>();
    }

    // What the screen announces now.
    core::FinishedLook look(const std::string& screen = "wedding") {
        core::FinishedLook look;
        look.screen = screen;
        look.slots = core::lookSlotsOf(*subject_);
        look.backdrop = core::spritePathOf(backdrop_);
        look.subject = subject_;
        look.backdropObject = backdrop_;
        look.finisher = finisher_;
        return look;
    }
    void announce() { keeper_.announce(look(), engine_.time()); }
    void keepPending() { keeper_.update(engine_.time(), true); }
    void wear(const std::string& sprite) {
        outfit_->getComponent<platform::SpriteRenderer>()->sprite = engine_.assets().sprite(sprite);
    }
    // Another screen (the scene loaded again) finishes from now on.
    void newScreen() { finisher_ = screen_->addComponent<Finisher>(); }
    lookbook::LookKeeper& keeper() { return keeper_; }
    platform::Engine& engine() { return engine_; }

  private:
    platform::SceneObject* layer(const char* name, platform::SceneObject* parent,
                                 const char* sprite) {
        platform::SceneObject* object = engine_.createObject(name, parent);
        auto* renderer = object->addComponent<platform::SpriteRenderer>();
        renderer->sprite = engine_.assets().sprite(sprite);
        return object;
    }

    platform::Engine engine_;
    lookbook::LookKeeper keeper_;
    platform::SceneObject* backdrop_ = nullptr;
    platform::SceneObject* subject_ = nullptr;
    platform::SceneObject* body_ = nullptr;
    platform::SceneObject* outfit_ = nullptr;
    platform::SceneObject* screen_ = nullptr;
    Finisher* finisher_ = nullptr;
};

inline std::unique_ptr<lookbook::LookStore> openLooks(const fs::path& dataDir) {
    std::string why;
    auto store = lookbook::LookStore::open(lookbook::databaseIn(dataDir),
                                           lookbook::looksFolderIn(dataDir), &why);
    EXPECT_NE(store, nullptr) << why;
    return store;
}

}  // namespace lookbook_test
