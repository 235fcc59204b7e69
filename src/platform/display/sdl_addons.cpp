#include "platform/display/sdl_addons.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace platform::render {
namespace {

// Why a library could not be opened, kept for SDL_SetError on every call that needed it.
std::string& whyImage() {
    static std::string why;
    return why;
}
std::string& whyFont() {
    static std::string why;
    return why;
}

// Stand-ins for a library that did not open: each fails as the real function would.
template <std::string& (*Why)(), typename R>
R failWith(R result) {
    SDL_SetError("%s", Why().c_str());
    return result;
}

const ImageLibrary kNoImage{
    [](int) { return failWith<whyImage>(0); },
    [](const char*) { return failWith<whyImage, SDL_Surface*>(nullptr); },
    [](SDL_RWops*, int, int) { return failWith<whyImage, SDL_Surface*>(nullptr); },
    [](SDL_Surface*, const char*) { return failWith<whyImage>(-1); },
};

const FontLibrary kNoFont{
    [] { return failWith<whyFont>(-1); },
    [] {},
    [](const char*, int) { return failWith<whyFont, TTF_Font*>(nullptr); },
    [](SDL_RWops*, int, int) { return failWith<whyFont, TTF_Font*>(nullptr); },
    [](TTF_Font*) {},
    [](TTF_Font*, int) {},
    [](TTF_Font*, const char*, SDL_Color, Uint32) {
        return failWith<whyFont, SDL_Surface*>(nullptr);
    },
};

// Looks up one function; a missing one leaves `ok` false.
template <typename F>
void resolve(void* handle, const char* name, F& into, bool& ok) {
    into = reinterpret_cast<F>(dlsym(handle, name));
    if (!into) ok = false;
}

// The library stays open for the rest of the process: its surfaces and fonts may outlive any
// one cache.
void* open(const char* soname, std::string& why) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = std::string(soname) + " could not be opened: " + (error ? error : "no reason given");
    }
    return handle;
}

}  // namespace

const ImageLibrary& sdlImage() {
    static ImageLibrary library = kNoImage;
    static std::once_flag opened;
    std::call_once(opened, [] {
        void* handle = open("libSDL2_image-2.0.so.0", whyImage());
        if (!handle) return;
        ImageLibrary found{};
        bool ok = true;
        resolve(handle, "IMG_Init", found.init, ok);
        resolve(handle, "IMG_Load", found.load, ok);
        resolve(handle, "IMG_LoadSizedSVG_RW", found.loadSizedSvg, ok);
        resolve(handle, "IMG_SavePNG", found.savePng, ok);
        if (!ok) {
            whyImage() =
                "libSDL2_image-2.0.so.0 lacks a function the game uses (it needs 2.6 or later)";
            return;
        }
        // Loaders start here, once, before any worker uses them.
        found.init(IMG_INIT_PNG);
        library = found;
    });
    return library;
}

const FontLibrary& sdlTtf() {
    static FontLibrary library = kNoFont;
    static std::once_flag opened;
    std::call_once(opened, [] {
        void* handle = open("libSDL2_ttf-2.0.so.0", whyFont());
        if (!handle) return;
        FontLibrary found{};
        bool ok = true;
        resolve(handle, "TTF_Init", found.init, ok);
        resolve(handle, "TTF_Quit", found.quit, ok);
        resolve(handle, "TTF_OpenFont", found.openFont, ok);
        resolve(handle, "TTF_OpenFontRW", found.openFontRw, ok);
        resolve(handle, "TTF_CloseFont", found.closeFont, ok);
        resolve(handle, "TTF_SetFontWrappedAlign", found.setWrappedAlign, ok);
        resolve(handle, "TTF_RenderUTF8_Blended_Wrapped", found.renderWrapped, ok);
        if (!ok) {
            whyFont() =
                "libSDL2_ttf-2.0.so.0 lacks a function the game uses (it needs 2.20 or later)";
            return;
        }
        library = found;
    });
    return library;
}

}  // namespace platform::render
