#pragma once
// SDL2_image and SDL2_ttf, opened the first time a run needs them, from whichever thread asks
// first. A headless run that finds its rasters in the cache and takes no screenshot needs
// neither, and mapping them and the twenty-odd libraries beneath them is about a quarter of
// the program's start. A window's start asks for them on its start-up thread, so the main
// thread does not wait for them either.
//
// When a library cannot be opened, its functions fail as SDL's own do (a null surface, -1 or
// no flags) and SDL_GetError says why, so callers handle it as any other failed load.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace platform::render {

struct ImageLibrary {
    decltype(&IMG_Init) init;
    decltype(&IMG_Load) load;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg;
    decltype(&IMG_SavePNG) savePng;
};

struct FontLibrary {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFont) openFont;
    decltype(&TTF_OpenFontRW) openFontRw;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_SetFontWrappedAlign) setWrappedAlign;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderWrapped;
};

const ImageLibrary& sdlImage();
const FontLibrary& sdlTtf();

}  // namespace platform::render
