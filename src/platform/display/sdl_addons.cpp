#include "platform/display/sdl_addons.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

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

// Opens a library and looks up every function `lookUp` names; on any failure `why` says what
// went wrong and nothing is returned. The library stays open for the rest of the process: its
// surfaces and fonts may outlive any one cache.
template <typename Library, typename LookUp>
std::optional<Library> openLibrary(const char* soname, const char* needs, std::string& why,
                                   LookUp lookUp) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = std::string(soname) + " could not be opened: " + (error ? error : "no reason given");
        return std::nullopt;
    }
    Library found{};
    bool ok = true;
    auto resolve = [handle, &ok](const char* name, auto& into) {
        into = reinterpret_cast<std::remove_reference_t<decltype(into)>>(dlsym(handle, name));
        if (!into) ok = false;
    };
    lookUp(found, resolve);
    if (!ok) {
        why = std::string(soname) + " lacks a function the game uses (it needs " + needs +
              " or later)";
        return std::nullopt;
    }
    return found;
}

}  // namespace

const ImageLibrary& sdlImage() {
    static ImageLibrary library = kNoImage;
    static std::once_flag opened;
    std::call_once(opened, [] {
        auto found = openLibrary<ImageLibrary>("libSDL2_image-2.0.so.0", "2.6", whyImage(),
                                               [](ImageLibrary& f, auto& resolve) {
                                                   resolve("IMG_Init", f.init);
                                                   resolve("IMG_Load", f.load);
                                                   resolve("IMG_LoadSizedSVG_RW", f.loadSizedSvg);
                                                   resolve("IMG_SavePNG", f.savePng);
                                               });
        if (!found) return;
        // Loaders start here, once, before any worker uses them.
        found->init(IMG_INIT_PNG);
        library = *found;
    });
    return library;
}

const FontLibrary& sdlTtf() {
    static FontLibrary library = kNoFont;
    static std::once_flag opened;
    std::call_once(opened, [] {
        auto found = openLibrary<FontLibrary>(
            "libSDL2_ttf-2.0.so.0", "2.20", whyFont(), [](FontLibrary& f, auto& resolve) {
                resolve("TTF_Init", f.init);
                resolve("TTF_Quit", f.quit);
                resolve("TTF_OpenFont", f.openFont);
                resolve("TTF_OpenFontRW", f.openFontRw);
                resolve("TTF_CloseFont", f.closeFont);
                resolve("TTF_SetFontWrappedAlign", f.setWrappedAlign);
                resolve("TTF_RenderUTF8_Blended_Wrapped", f.renderWrapped);
            });
        if (found) library = *found;
    });
    return library;
}

}  // namespace platform::render
