/* The yardstick for the game's drawing: a bare SDL2 program with no engine that draws the same
 * picture as side_by_side_game's sprite mode (200 PNG sprites and 20 text labels moving over a
 * 540x960 window with SDL's software renderer) and prints the same figures, one per line:
 *
 *   first_frame_s   from the launch time in SHAADI_BENCH_LAUNCH_NS (CLOCK_MONOTONIC, set by the
 *                   driver just before it starts the program) to the first presented frame
 *   median_ms       median of the frames after the first (draw + present)
 *   p95_ms          95th percentile of them
 *   switch_worst_ms the worst frame that throws every texture away and loads the sprites again,
 *                   as a scene switch of the game does
 *   rss_mb          peak resident memory
 *
 * usage: bare_sdl_frame SPRITE_DIR FONT_FILE [FRAMES]
 * SPRITE_DIR holds sprite0.png .. sprite2.png (side_by_side_game --prepare writes them).
 * With SPRITE_DIR "-" the program loads nothing (no font either; FONT_FILE is not opened) and
 * every frame is the background alone: the first frame is then that of an empty SDL2 window,
 * the floor any program with a window pays here. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#define SPRITES 200
#define LABELS 20
#define IMAGES 3

static double nowSeconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int compareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static SDL_Texture* images[IMAGES];
static SDL_Texture* labels[LABELS];
static int labelW[LABELS], labelH[LABELS];

static int loadAll(SDL_Renderer* renderer, const char* dir, TTF_Font* font) {
    char path[4096];
    for (int i = 0; i < IMAGES; ++i) {
        snprintf(path, sizeof path, "%s/sprite%d.png", dir, i);
        SDL_Surface* s = IMG_Load(path);
        if (!s) return fprintf(stderr, "%s: %s\n", path, IMG_GetError()), 0;
        images[i] = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(images[i], SDL_BLENDMODE_BLEND);
    }
    const SDL_Color ink = {255, 242, 217, 255};
    for (int j = 0; j < LABELS; ++j) {
        char text[64];
        snprintf(text, sizeof text, "Lehenga %d - 250 coins", j);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, ink);
        if (!s) return fprintf(stderr, "label: %s\n", TTF_GetError()), 0;
        labels[j] = SDL_CreateTextureFromSurface(renderer, s);
        labelW[j] = s->w;
        labelH[j] = s->h;
        SDL_FreeSurface(s);
    }
    return 1;
}

static void freeAll(void) {
    for (int i = 0; i < IMAGES; ++i) SDL_DestroyTexture(images[i]);
    for (int j = 0; j < LABELS; ++j) SDL_DestroyTexture(labels[j]);
}

static int empty; /* SPRITE_DIR "-": nothing loaded, nothing drawn on the background */

static void drawFrame(SDL_Renderer* renderer, int k) {
    SDL_SetRenderDrawColor(renderer, 245, 232, 217, 255);
    SDL_RenderClear(renderer);
    if (empty) {
        SDL_RenderPresent(renderer);
        return;
    }
    for (int i = 0; i < SPRITES; ++i) {
        const double phase = k * 0.05 + i;
        SDL_Rect dst = {(int)lround(20 + (i % 20) * 25 + 10 * sin(phase)) - 24,
                        (int)lround(40 + (i / 20) * 90 + 10 * cos(phase)) - 24, 48, 48};
        SDL_RenderCopy(renderer, images[i % IMAGES], NULL, &dst);
    }
    for (int j = 0; j < LABELS; ++j) {
        SDL_Rect dst = {(int)lround(150 + 40 * sin(k * 0.03 + j)), 60 + j * 44, labelW[j],
                        labelH[j]};
        SDL_RenderCopy(renderer, labels[j], NULL, &dst);
    }
    SDL_RenderPresent(renderer);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: bare_sdl_frame SPRITE_DIR FONT_FILE [FRAMES]\n");
        return 2;
    }
    const char* launch = getenv("SHAADI_BENCH_LAUNCH_NS");
    const double launched = launch ? atof(launch) / 1e9 : nowSeconds();
    const int frames = argc > 3 ? atoi(argv[3]) : 300;
    empty = strcmp(argv[1], "-") == 0;
    /* The window's pixels stay in memory; no OpenGL texture is put behind them. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || (!empty && TTF_Init() != 0)) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    TTF_Font* font = empty ? NULL : TTF_OpenFont(argv[2], 24);
    if (!renderer || (!empty && (!font || !loadAll(renderer, argv[1], font)))) {
        fprintf(stderr, "start: %s\n", SDL_GetError());
        return 1;
    }
    drawFrame(renderer, 0);
    const double first = nowSeconds() - launched;

    double* ms = malloc(sizeof(double) * (size_t)(frames > 0 ? frames : 1));
    int n = 0;
    double switchWorst = 0;
    for (int k = 1; k <= frames; ++k) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const double start = nowSeconds();
        const int switching = k % 100 == 0;
        if (switching && !empty) {
            freeAll();
            if (!loadAll(renderer, argv[1], font)) return 1;
        }
        drawFrame(renderer, k);
        const double took = (nowSeconds() - start) * 1000;
        if (switching) {
            if (took > switchWorst) switchWorst = took;
        } else {
            ms[n++] = took;
        }
    }
    qsort(ms, (size_t)n, sizeof(double), compareDoubles);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("first_frame_s %.4f\nmedian_ms %.3f\np95_ms %.3f\nswitch_worst_ms %.3f\nrss_mb %.1f\n",
           first, n ? ms[n / 2] : 0.0, n ? ms[n * 95 / 100] : 0.0, switchWorst,
           (double)usage.ru_maxrss / 1024.0);
    if (!empty) {
        freeAll();
        TTF_CloseFont(font);
    }
    free(ms);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (!empty) TTF_Quit();
    SDL_Quit();
    return 0;
}
