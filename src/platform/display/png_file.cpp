#include "platform/display/png_file.h"

#include <SDL.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace platform::render {
namespace {

struct WriteState {
    std::string message;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    if (state) state->message = message ? message : "unknown PNG error";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Kept out of the function that calls setjmp, so no local there is changed after it.
bool encode(png_structp png, png_infop info, std::FILE* out, const SDL_Surface* s,
            const std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // No filter and the fastest deflate: on the game's mostly flat-coloured pictures this
    // writes files a fifth bigger than the library's default in a quarter of the time, and
    // smaller than with a filter.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    // ARGB8888 lies in memory as B, G, R, A on a little-endian machine.
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writePng(const SDL_Surface* s, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!s || !s->format || s->format->format != SDL_PIXELFORMAT_ARGB8888)
        return fail("only ARGB8888 pictures are written as PNG");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return fail(file.string() + " could not be opened for writing");
    WriteState state;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        rows[static_cast<size_t>(y)] =
            static_cast<png_bytep>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    const bool encoded = png && info && encode(png, info, out, s, rows);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    const bool closed = std::fclose(out) == 0;
    if (!encoded)
        return fail(file.string() + " could not be written: " +
                    (state.message.empty() ? "out of memory" : state.message));
    if (!closed) return fail(file.string() + " could not be written to the disk");
    return true;
}

}  // namespace platform::render
