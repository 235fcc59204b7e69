/* Development aid: rasterises SVG files with the same SDL2_image loader the game uses and
 * writes PNGs, so the art can be checked in the renderer that will really draw it.
 * Build: cc sdl_render.c $(sdl2-config --cflags --libs) -lSDL2_image -o /tmp/sdl_render
 * Use:   /tmp/sdl_render out_dir file.svg...                                             */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s out_dir file.svg...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        SDL_Surface *s = IMG_Load(argv[i]);
        if (!s) {
            fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
            ++failures;
            continue;
        }
        const char *base = strrchr(argv[i], '/');
        base = base ? base + 1 : argv[i];
        char out[1024];
        snprintf(out, sizeof out, "%s/%.*s.png", argv[1], (int)(strlen(base) - 4), base);
        if (IMG_SavePNG(s, out) != 0) {
            fprintf(stderr, "%s: %s\n", out, IMG_GetError());
            ++failures;
        }
        SDL_FreeSurface(s);
    }
    return failures ? 1 : 0;
}
