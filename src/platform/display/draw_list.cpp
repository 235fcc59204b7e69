/*
 * Records a frame as a list of draw commands, finds which rectangles differ from an earlier
 * frame's list, and paints those again. After clear, the setClip, fill, copy and geometry calls
 * append commands; resolve then turns texture commands into whole-pixel rectangles and must run
 * before lists are compared or drawn. samePrefix and damageSince give the regions that draw
 * repaints in command order, on top of a backdrop where one is passed in. Commands go through
 * SDL's renderer or, when drawing directly into a surface, are blitted from texture pixels that
 * BlitSources exposes. The comparison and the blit cache both tell pictures apart by texture id.
 */
#include "platform/display/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {
namespace {

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Rectangles that are apart or only share an edge give a width or height of 0, not a negative one,
// so the result can be tested with empty. For example x 0..10 and x 10..20 give x 10, width 0.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// An empty rectangle adds nothing, not even its position. Without that, a union started from {0,
// 0, 0, 0}, as merge does, would stretch to the output's corner.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return !empty(intersection(a, b));
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The empty test comes first because a negative width times a negative height would give a
// positive area.
long area(const SDL_Rect& r) {
    return empty(r) ? 0 : static_cast<long>(r.w) * r.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// SDL's blend of a pixel with its own alpha over another of the same layout, as its x86 blitter
// does it: each colour (and the alpha) weighted by the source's alpha and by its complement in
// eighths of a byte, the clear and the opaque taken as they are.
Uint32 blendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 rest = 255 - a;
    // Each product is shifted on its own before the sum, and the bytes depend on that order. With
    // a = 128, a colour of 200 over 100 gives (200 * 128 >> 8) + (100 * 127 >> 8) = 100 + 49 =
    // 149. The two terms together stay at 254 or less, so no channel carries into the next one.
    Uint32 out = ((255 * a >> 8) + ((d >> 24) * rest >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((s >> shift & 255) * a >> 8) + ((d >> shift & 255) * rest >> 8)) << shift;
    return out;
}

// Has to give exactly blendPixel's bytes for each pixel, since a row is split between the two: the
// vector loop takes groups of four and blendPixel the last n % 4. Loads and stores are the
// unaligned kind because a clipped row can start at any pixel.
void blendRow(const Uint32* src, Uint32* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in 16 bits.
    const __m128i zero = _mm_setzero_si128();
    // The alpha channel sits in lanes 3 and 7. Or-ing 255 into the weight there makes the source
    // alpha count as alpha * 255 rather than alpha * alpha, as blendPixel does.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i bytes = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dst + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), full = _mm_cmpeq_epi32(a, opaque);
        // Four clear pixels leave the destination as it is, so nothing is computed or stored for
        // them.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        // Spreads each pixel's alpha over the four 16-bit lanes of its channels: a2 holds it twice
        // in 32 bits, and the unpack doubles that again. The low half serves pixels 0 and 1, the
        // high half pixels 2 and 3.
        const __m128i weightsLo = _mm_unpacklo_epi32(a2, a2),
                      weightsHi = _mm_unpackhi_epi32(a2, a2);
        auto mix = [&](__m128i sw, __m128i dw, __m128i w) {
            // For a byte, xor with 255 equals 255 minus the value, which gives the destination's
            // weight. The largest product, 255 * 255 = 65025, still fits an unsigned 16-bit lane,
            // so the low half of the multiplication is the whole result.
            const __m128i ws = _mm_or_si128(w, alphaLane), wd = _mm_xor_si128(w, bytes);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, ws), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dw, wd), 8));
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), weightsLo);
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), weightsHi);
        __m128i out = _mm_packus_epi16(lo, hi);
        // Opaque and clear pixels are put back unweighted, as blendPixel returns them. The
        // weighted sum would darken them: an opaque 200 gives 200 * 255 >> 8 = 199.
        out = _mm_or_si128(_mm_andnot_si128(full, out), _mm_and_si128(full, s));
        out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

// A blit done here instead of by SDL, for the same bytes: SDL's costs many times more for the
// small rectangles of a frame's changes. A copy in one format, or a blend of a picture with its
// own alpha over pixels of its layout (when `blend`: SDL blends as blendPixel does). `src`
// lies in the source. False when it is not such a blit.
bool blitHere(SDL_Surface* source, const SDL_Rect& src, SDL_Surface* out, const SDL_Rect& dst,
              const SDL_Rect& clip, bool blend) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // A surface that must be locked has no usable pixel pointer here, and colour keys and
    // modulation are not applied by the loops below. The and of the four modulation values is 255
    // only when each of them is 255.
    if (SDL_MUSTLOCK(source) || SDL_MUSTLOCK(out) || SDL_HasColorKey(source) ||
        SDL_GetSurfaceBlendMode(source, &mode) != 0 ||
        SDL_GetSurfaceColorMod(source, &r, &g, &b) != 0 ||
        SDL_GetSurfaceAlphaMod(source, &a) != 0 || (r & g & b & a) != 255)
        return false;
    const Uint32 from = source->format->format, to = out->format->format;
    const bool copy = mode == SDL_BLENDMODE_NONE && from == to;
    if (!copy && !(mode == SDL_BLENDMODE_BLEND && blend && from == SDL_PIXELFORMAT_ARGB8888 &&
                   (to == SDL_PIXELFORMAT_ARGB8888 || to == SDL_PIXELFORMAT_RGB888)))
        return false;
    // As in SDL_BlitSurface, only dst's position counts and the size comes from src. The result is
    // cut to the clip and to the surface, so the row loop cannot write outside it.
    const SDL_Rect drawn =
        intersection(intersection({dst.x, dst.y, src.w, src.h}, clip), {0, 0, out->w, out->h});
    // Nothing visible still counts as done: returning false would send the caller on to SDL for a
    // blit with no pixels.
    if (empty(drawn)) return true;
    const int bpp = out->format->BytesPerPixel;
    // Whatever the clip cut off at the left or top is skipped in the source too. With dst.x = -5
    // and drawn.x = 0, reading starts 5 pixels to the right of src.x.
    const char* in = static_cast<const char*>(source->pixels) +
                     (src.y + drawn.y - dst.y) * source->pitch + (src.x + drawn.x - dst.x) * bpp;
    char* into = static_cast<char*>(out->pixels) + drawn.y * out->pitch + drawn.x * bpp;
    for (int row = 0; row < drawn.h; ++row) {
        const char* line = in + static_cast<ptrdiff_t>(row) * source->pitch;
        char* target = into + static_cast<ptrdiff_t>(row) * out->pitch;
        if (copy) {
            // Copied row by row because the two pitches may differ and may be wider than the drawn
            // pixels.
            std::memcpy(target, line, static_cast<size_t>(drawn.w) * static_cast<size_t>(bpp));
        } else {
            blendRow(reinterpret_cast<const Uint32*>(line), reinterpret_cast<Uint32*>(target),
                     drawn.w);
        }
    }
    return true;
}

// The surface a copy is blitted from, when SDL's renderer would do no more than blit it: no
// scaling or flipping, and a source inside the texture (the renderer cuts a source outside it,
// and then scales).
SDL_Surface* blitSource(const DrawCommand& c, BlitSources& sources) {
    // A null result means that the command goes through the renderer instead, so each doubtful
    // case can simply return null here.
    if (c.kind != DrawCommand::Kind::Copy || c.scaled || c.flip != SDL_FLIP_NONE) return nullptr;
    const TextureRef& t = *c.texture;
    if (!contains({0, 0, t.width, t.height}, c.src)) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    // A plain command keeps the mode NONE and so gets the copying surface, even when its texture
    // is set to blend. Other commands need the texture's own mode.
    if (!c.plain && SDL_GetTextureBlendMode(t.texture, &mode) != 0) return nullptr;
    return sources.of(t, mode, c.color);
}

// Joins rectangles that overlap, or that waste little when joined, and all of them into one
// when there are many: each region costs a pass over the commands.
void merge(std::vector<SDL_Rect>& rects) {
    std::erase_if(rects, empty);
    auto joinable = [](const SDL_Rect& a, const SDL_Rect& b) {
        // Joining is worthwhile when the union is at most an eighth larger than both areas
        // together. Two 10x10 squares side by side with a gap of 2 give 220 <= 225 and are joined;
        // with a gap of 3 they give 230 and stay apart.
        return overlaps(a, b) || area(unite(a, b)) <= (area(a) + area(b)) * 9 / 8;
    };
    // A joined rectangle is larger and may now reach one that was passed over before, so passes
    // repeat until one joins nothing. Each join shortens the list, which ends the loop. Afterwards
    // no two rectangles overlap.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size();) {
                if (!joinable(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                rects[i] = unite(rects[i], rects[j]);
                // The last rectangle takes the freed place, so j stays where it is to have that
                // one tested as well.
                rects[j] = rects.back();
                rects.pop_back();
                joined = true;
            }
        }
    }
    constexpr size_t kMaxRegions = 24;
    if (rects.size() > kMaxRegions) {
        SDL_Rect all{};
        for (const SDL_Rect& r : rects) all = unite(all, r);
        rects = {all};
    }
}

}  // namespace

// Ids count up from 1, atomically, so that textures made on different threads get different ones.
// A texture's address may be used again after it is destroyed, while an id from here is not.
// Because sameCommand compares only ids, pixels replaced under an unchanged id would not be seen
// as a change.
uint64_t newTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// For the software renderer this makes a streaming texture, the only kind whose pixels
// BlitSources::of can blit from; in other cases, or when a step fails, SDL makes the texture its
// usual way. The pixels are copied and the surface stays the caller's, as does the returned
// texture, which is null when SDL fails too.
SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RendererInfo info{};
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          std::strcmp(info.name, "software") == 0;
    if (!software || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_HasColorKey(surface) || SDL_MUSTLOCK(surface))
        return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!texture) return SDL_CreateTextureFromSurface(renderer, surface);
    if (SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    // SDL_CreateTextureFromSurface carries the surface's modulation and blend mode over to the
    // texture, so this path does the same by hand. Otherwise the picture would blend differently
    // depending on how its texture was made.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceColorMod(surface, &r, &g, &b);
    SDL_GetSurfaceAlphaMod(surface, &a);
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, mode);
    return texture;
}

BlitSources::~BlitSources() {
    for (auto& [id, e] : entries_) e.free();
}

// Gives a surface over the texture's own pixels, set up for the wanted blend mode and tint, or
// null when the renderer has to draw it. The surface belongs to the cache. The tinted one is
// shared by all tints of a texture, so it must be blitted before the next call for that texture.
SDL_Surface* BlitSources::of(const TextureRef& t, SDL_BlendMode blend, SDL_Color mod) {
    Entry& e = entries_[t.id];
    e.lastFrame = frame_;
    if (e.texture != t.texture) {
        e.free();
        // The texture is noted before its pixels are asked for. One that cannot be used keeps its
        // empty surfaces and is not queried again each frame, until another texture comes under
        // the same id.
        e = {t.texture, {}, frame_};
        // A streaming texture of the software renderer locks in place: its pointer is the
        // pixels it is drawn from, for as long as it lives.
        Uint32 format = 0;
        int access = 0, w = 0, h = 0, pitch = 0;
        void* pixels = nullptr;
        if (t.texture && SDL_QueryTexture(t.texture, &format, &access, &w, &h) == 0 &&
            access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888 &&
            SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) == 0) {
            SDL_UnlockTexture(t.texture);
            for (SDL_Surface*& surface : e.surfaces) {
                // The three surfaces share the texture's pixels and differ only in their settings,
                // so the copying and blending ones are set up once. If one cannot be made, all are
                // freed, and the whole texture goes through the renderer.
                surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
                if (!surface) e.free();
                if (!surface) break;
            }
            if (e.surfaces[kCopied]) {
                SDL_SetSurfaceBlendMode(e.surfaces[kCopied], SDL_BLENDMODE_NONE);
                SDL_SetSurfaceBlendMode(e.surfaces[kBlended], SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceBlendMode(e.surfaces[kTinted], SDL_BLENDMODE_BLEND);
            }
        }
    }
    const bool tinted = !sameColor(mod, {255, 255, 255, 255});
    if (blend == SDL_BLENDMODE_NONE && !tinted) return e.surfaces[kCopied];
    // Other blend modes, and a tint without blending, are left to the renderer.
    if (blend != SDL_BLENDMODE_BLEND) return nullptr;
    if (!tinted) return e.surfaces[kBlended];
    SDL_Surface* surface = e.surfaces[kTinted];
    if (surface) {
        SDL_SetSurfaceColorMod(surface, mod.r, mod.g, mod.b);
        SDL_SetSurfaceAlphaMod(surface, mod.a);
    }
    return surface;
}

// SDL_FreeSurface accepts null, and the pointers are cleared, so an entry can be freed again or
// hold no surfaces. The pixels are not freed with them: they belong to the texture.
void BlitSources::Entry::free() {
    for (SDL_Surface*& surface : surfaces) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

// Tells whether blitHere may blend onto this surface's format. The test blit runs once and its
// answer is kept until a different format is asked about; a test surface that cannot be made
// counts as a no, and SDL then does the blending.
bool BlitSources::blendsHere(const SDL_Surface* out) {
    const Uint32 format = out->format->format;
    if (format == checkedFormat_) return blendsHere_;
    checkedFormat_ = format;
    blendsHere_ = false;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    // Only where SDL's own blitter gives the same bytes on a picture of every alpha over
    // every kind of pixel (another build of SDL may blend another way).
    // Rows of an odd width, so that both the four-pixel steps and the pixels left over are checked.
    constexpr int kWide = 67, kHigh = 64;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, format);
    SDL_Surface* here = SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, format);
    if (picture && bySdl && here) {
        // A fixed seed makes the test picture the same in every run, so the answer does not vary
        // from start to start.
        uint32_t state = 0x9E3779B9u;
        auto next = [&] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        for (int y = 0; y < kHigh; ++y) {
            auto* p =
                reinterpret_cast<Uint32*>(static_cast<char*>(picture->pixels) + y * picture->pitch);
            auto* b =
                reinterpret_cast<Uint32*>(static_cast<char*>(bySdl->pixels) + y * bySdl->pitch);
            auto* h = reinterpret_cast<Uint32*>(static_cast<char*>(here->pixels) + y * here->pitch);
            for (int x = 0; x < kWide; ++x) {
                // Alpha steps by one per pixel: 67 * 64 = 4288 pixels run through all 256 values
                // at least 16 times, over changing colours. Both destinations start from the same
                // random pixels.
                p[x] = (next() & 0x00FFFFFFu) | static_cast<Uint32>((y * kWide + x) % 256) << 24;
                b[x] = h[x] = next();
            }
        }
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so it
        // gets the copy `at` and `whole` stays intact for blitHere.
        SDL_Rect whole{0, 0, kWide, kHigh}, at = whole;
        blendsHere_ = SDL_BlitSurface(picture, &whole, bySdl, &at) == 0 &&
                      blitHere(picture, whole, here, whole, whole, true);
        for (int y = 0; y < kHigh && blendsHere_; ++y)
            blendsHere_ =
                std::memcmp(static_cast<char*>(bySdl->pixels) + y * bySdl->pitch,
                            static_cast<char*>(here->pixels) + y * here->pitch, kWide * 4) == 0;
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(here);
    return blendsHere_;
}

// Sweeps the cache once every 120 frames instead of each frame, so an entry goes between 120 and
// 239 frames after its last use. One last used at frame 130 survives the sweep at 240 (110 frames)
// and goes at 360 (230 frames).
void BlitSources::endFrame() {
    constexpr uint64_t kForgetAfter = 120;  // frames
    if (++frame_ % kForgetAfter != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastFrame < kForgetAfter) {
            ++it;
            continue;
        }
        it->second.free();
        it = entries_.erase(it);
    }
}

// Starts a new recording. It also resets the clip to the whole output, so a clip set for the last
// frame does not carry over.
void DrawList::clear(int outputWidth, int outputHeight) {
    width_ = outputWidth;
    height_ = outputHeight;
    clip_ = {0, 0, width_, height_};
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

// Replaces the current clip rather than narrowing it; null means the whole output. A clip entirely
// outside the output becomes empty, and what is recorded under it is dropped.
void DrawList::setClip(const SDL_Rect* clip) {
    const SDL_Rect whole{0, 0, width_, height_};
    clip_ = clip ? intersection(*clip, whole) : whole;
}

void DrawList::fill(const SDL_Rect& rect, SDL_Color color) {
    if (color.a == 0 || empty(rect)) return;
    // Opaque fills skip blending: the software renderer blends per pixel, copies by row.
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.clip = clip_;
    c.rect = rect;
    // The bounds are the pixels that can change, used for comparing and for culling. The rectangle
    // itself stays uncut, since the clip is applied when drawing.
    c.bounds = intersection(rect, clip_);
    c.color = color;
    c.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.opaque = color.a == 255;
    if (!empty(c.bounds)) commands_.push_back(c);
}

// Only notes what is wanted: source, destination and bounds are worked out in resolve, so the
// texture need not exist yet. The command keeps a pointer to `texture`, which therefore has to
// outlive the drawing of this list.
void DrawList::copy(const TextureRef& texture, const Rect& pixels, const Rect& uv, SDL_Color mod,
                    SDL_RendererFlip flip) {
    if (mod.a == 0 || empty(clip_)) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.clip = clip_;
    c.texture = &texture;
    c.wanted = pixels;
    c.uv = uv;
    c.color = mod;
    c.flip = static_cast<uint8_t>(flip);
    commands_.push_back(c);
}

void DrawList::geometry(const TextureRef* texture, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount) {
    if (vertexCount < 3 || indexCount < 3 || empty(clip_)) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.clip = clip_;
    c.texture = texture;
    // Untextured shapes blend by the renderer's mode: translucent vertices must blend, whatever
    // the fill before them set (a textured one blends by its texture's own mode).
    bool translucent = texture != nullptr;
    for (int i = 0; i < vertexCount && !translucent; ++i) translucent = vertices[i].color.a != 255;
    c.blend = translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // Offsets, not pointers, because the vectors may move as they grow. The indices are stored
    // unchanged: they count from the command's first vertex, which is what drawCommand hands to
    // SDL.
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.indexCount = static_cast<uint32_t>(indexCount);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint p = vertices[i].position;
        // One infinite or NaN position drops the whole shape. Nothing has been appended at this
        // point, so the list stays consistent.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    constexpr float kLimit = 1 << 24;
    auto edge = [&](float v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    // The box is widened past the rounded edges, by one pixel at the left and top and two at the
    // right and bottom. For x from 10.2 to 20.5 it starts at 9 and is 21 - 10 + 3 = 14 wide. The
    // clamp to 2^24 keeps the conversion to int defined for huge coordinates.
    const SDL_Rect box{edge(std::floor(x0)) - 1, edge(std::floor(y0)) - 1,
                       edge(std::ceil(x1)) - edge(std::floor(x0)) + 3,
                       edge(std::ceil(y1)) - edge(std::floor(y0)) + 3};
    c.bounds = intersection(box, clip_);
    if (empty(c.bounds)) return;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    commands_.push_back(c);
}

// Gives each texture command its id and each copy its pixel rectangles, and removes commands that
// would draw nothing, such as those whose texture has not been made. Call it once recording is
// done: until then a copy has no usable bounds to compare or draw by.
void DrawList::resolve() {
    std::erase_if(commands_, [](DrawCommand& c) {
        if (c.kind == DrawCommand::Kind::Fill) return false;
        if (c.kind == DrawCommand::Kind::Geometry) {
            if (!c.texture) return false;
            if (!c.texture->texture) return true;
            c.textureId = c.texture->id;
            return false;
        }
        const TextureRef& t = *c.texture;
        if (!t.texture || t.width < 1 || t.height < 1) return true;
        c.textureId = t.id;
        const Rect& uv = c.uv;
        c.src = {static_cast<int>(std::lround(uv.x * static_cast<float>(t.width))),
                 static_cast<int>(std::lround(uv.y * static_cast<float>(t.height))),
                 static_cast<int>(std::lround(uv.w * static_cast<float>(t.width))),
                 static_cast<int>(std::lround(uv.h * static_cast<float>(t.height)))};
        if (empty(c.src)) return true;
        // The texture's own size when it is within a pixel of the wanted one, so the software
        // renderer copies without scaling.
        constexpr float kLimit = 1 << 24;
        auto pixel = [&](float v) {
            if (!(v == v)) return 0;
            return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit)));
        };
        const int x0 = pixel(c.wanted.x), y0 = pixel(c.wanted.y);
        // Both edges are rounded, not the size, so pictures that share an edge still meet. For x =
        // 10.4 and w = 20.3 the edges become 10 and 31, a width of 21; if the source is 20 wide,
        // the next lines take 20 and avoid scaling.
        SDL_Rect dst{x0, y0, pixel(c.wanted.x + c.wanted.w) - x0,
                     pixel(c.wanted.y + c.wanted.h) - y0};
        if (std::abs(dst.w - c.src.w) <= 1) dst.w = c.src.w;
        if (std::abs(dst.h - c.src.h) <= 1) dst.h = c.src.h;
        if (empty(dst)) return true;
        c.rect = dst;
        c.bounds = intersection(dst, c.clip);
        if (empty(c.bounds)) return true;
        c.scaled = dst.w != c.src.w || dst.h != c.src.h;
        if (!c.scaled && c.flip == SDL_FLIP_NONE && t.content.h > 0) {
            // Only the visible part counts as changed: a layer as large as the model that shows
            // a pair of lips touches the lips.
            const SDL_Rect seen = intersection(t.content, c.src);
            c.bounds = intersection(
                {dst.x + seen.x - c.src.x, dst.y + seen.y - c.src.y, seen.w, seen.h}, c.bounds);
        }
        c.opaque = t.opaque && c.color.a == 255;
        c.plain = c.opaque && !c.scaled && c.flip == SDL_FLIP_NONE && c.color.r == 255 &&
                  c.color.g == 255 && c.color.b == 255;
        return false;
    });
}

bool DrawList::sameCommand(const DrawList& other, const DrawCommand& a,
                           const DrawCommand& b) const {
    // The wanted position and uv are not compared: movement that rounds to the same pixels is no
    // change. Texture pointers are not followed either, so the earlier list's textures may already
    // be gone.
    if (a.kind != b.kind || !sameRect(a.clip, b.clip) || !sameRect(a.bounds, b.bounds) ||
        !sameColor(a.color, b.color) || a.blend != b.blend || a.textureId != b.textureId)
        return false;
    switch (a.kind) {
        case DrawCommand::Kind::Fill:
            return sameRect(a.rect, b.rect);
        case DrawCommand::Kind::Copy:
            return sameRect(a.rect, b.rect) && sameRect(a.src, b.src) && a.flip == b.flip;
        case DrawCommand::Kind::Geometry:
            if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
            // Vertices are compared byte for byte. Equal values stored differently, such as 0 and
            // -0, count as a change, which costs a redraw but never misses one.
            return std::memcmp(&vertices_[a.firstVertex], &other.vertices_[b.firstVertex],
                               a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
                   std::memcmp(&indices_[a.firstIndex], &other.indices_[b.firstIndex],
                               a.indexCount * sizeof(int)) == 0;
    }
    return false;
}

// Counts the leading commands that are the same in both lists. When that is the length of both,
// the frames are identical. A different output size gives 0, since nothing of the earlier picture
// can be kept.
size_t DrawList::samePrefix(const DrawList& before) const {
    if (width_ != before.width_ || height_ != before.height_) return 0;
    size_t prefix = 0;
    while (prefix < commands_.size() && prefix < before.commands_.size() &&
           sameCommand(before, commands_[prefix], before.commands_[prefix]))
        ++prefix;
    return prefix;
}

// `prefix` has to come from samePrefix on the same two lists. An empty result means that nothing
// changed. largestStep receives how far any edge of a changed command moved, 0 when only looks
// changed, or -1 when commands could not be paired or the whole picture is returned.
std::vector<SDL_Rect> DrawList::damageSince(const DrawList& before, size_t prefix,
                                            int* largestStep) const {
    int ignored = 0;
    int& step = largestStep ? *largestStep : ignored;
    step = -1;
    const SDL_Rect whole{0, 0, width_, height_};
    if (width_ != before.width_ || height_ != before.height_) return {whole};
    const std::vector<DrawCommand>& now = commands_;
    const std::vector<DrawCommand>& then = before.commands_;
    // The equal tail is cut off too, so a command inserted in the middle does not make all later
    // ones count as changed. Going from A C to A B C leaves only B's bounds. Stopping at the
    // prefix keeps a command from being counted in both.
    size_t suffix = 0;
    while (prefix + suffix < now.size() && prefix + suffix < then.size() &&
           sameCommand(before, now[now.size() - 1 - suffix], then[then.size() - 1 - suffix]))
        ++suffix;
    std::vector<SDL_Rect> damage;
    const size_t nowEnd = now.size() - suffix, thenEnd = then.size() - suffix;
    // With equally many commands left on both sides they are compared place by place, as the same
    // things moved or altered. Otherwise nothing says which belongs to which, and the old and new
    // bounds of all of them are damaged.
    if (nowEnd - prefix == thenEnd - prefix) {
        step = 0;
        for (size_t i = prefix; i < nowEnd; ++i) {
            if (sameCommand(before, now[i], then[i])) continue;
            const SDL_Rect& a = now[i].bounds;
            const SDL_Rect& b = then[i].bounds;
            step = std::max({step, std::abs(a.x - b.x), std::abs(a.y - b.y),
                             std::abs(a.x + a.w - b.x - b.w), std::abs(a.y + a.h - b.y - b.h)});
            // Something that moved a little: where it was and where it is, as one.
            if (overlaps(now[i].bounds, then[i].bounds)) {
                damage.push_back(unite(now[i].bounds, then[i].bounds));
            } else {
                damage.push_back(now[i].bounds);
                damage.push_back(then[i].bounds);
            }
        }
    } else {
        for (size_t i = prefix; i < nowEnd; ++i) damage.push_back(now[i].bounds);
        for (size_t i = prefix; i < thenEnd; ++i) damage.push_back(then[i].bounds);
    }
    merge(damage);
    // Past about a third of the picture, many regions cost more than one pass over all of it.
    long changed = 0;
    for (const SDL_Rect& r : damage) changed += area(r);
    // After merge no regions overlap, so the sum counts each pixel once. At 540x960, 518400
    // pixels, the whole frame is taken once more than 172800 have changed.
    if (changed * 3 > area(whole)) {
        step = -1;
        return {whole};
    }
    return damage;
}

void DrawList::widenOverScaled(std::vector<SDL_Rect>& regions, size_t first) const {
    // A scaled copy cut to a clip can land its pixels a little differently from the whole copy,
    // so a region that touches one takes all of it.
    for (bool grew = true; grew;) {
        grew = false;
        for (SDL_Rect& region : regions) {
            for (size_t i = first; i < commands_.size(); ++i) {
                const DrawCommand& c = commands_[i];
                if (c.kind == DrawCommand::Kind::Copy && c.scaled && overlaps(region, c.bounds) &&
                    !contains(region, c.bounds)) {
                    region = unite(region, c.bounds);
                    grew = true;
                }
            }
        }
        if (grew) merge(regions);
    }
}

// Marks commands among the first `end` that are hidden by a single later opaque one; being hidden
// by several together is not noticed, which only costs drawing. The answer holds for each region,
// since cutting both rectangles to a region keeps one inside the other.
std::vector<bool> DrawList::covered(size_t end) const {
    // Walking back from the top, the few largest opaque rectangles drawn later; anything
    // entirely inside one of them would be painted over.
    constexpr size_t kCovers = 4;
    std::vector<bool> skip(commands_.size(), false);
    std::vector<SDL_Rect> covers;
    for (size_t i = std::min(end, commands_.size()); i-- > 0;) {
        const DrawCommand& c = commands_[i];
        for (const SDL_Rect& cover : covers) {
            if (contains(cover, c.bounds)) {
                skip[i] = true;
                break;
            }
        }
        if (skip[i] || !c.opaque) continue;
        if (covers.size() < kCovers) {
            covers.push_back(c.bounds);
        } else {
            // With four covers held, a larger one replaces the smallest, as large rectangles are
            // likelier to hide something.
            auto smallest = std::min_element(covers.begin(), covers.end(),
                                             [](auto& a, auto& b) { return area(a) < area(b); });
            if (area(*smallest) < area(c.bounds)) *smallest = c.bounds;
        }
    }
    return skip;
}

// Expects the caller to have set the clip: the rectangles passed on are the uncut ones. Colour,
// alpha and blend mode are set each time because they stay on the renderer or texture from the
// command before.
void DrawList::drawCommand(SDL_Renderer* renderer, const DrawCommand& c) const {
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(renderer, &c.rect);
            break;
        case DrawCommand::Kind::Copy: {
            SDL_Texture* texture = c.texture->texture;
            SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(texture, c.color.a);
            if (c.flip != SDL_FLIP_NONE) {
                SDL_RenderCopyEx(renderer, texture, &c.src, &c.rect, 0, nullptr,
                                 static_cast<SDL_RendererFlip>(c.flip));
            } else if (c.plain) {
                // Blending an opaque picture gives its own pixels: copied row by row instead
                // of blended pixel by pixel. The renderer takes the mode with the copy.
                SDL_BlendMode was = SDL_BLENDMODE_NONE;
                SDL_GetTextureBlendMode(texture, &was);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer, texture, &c.src, &c.rect);
                // The mode is put back because later copies of this texture may need to blend, and
                // blitSource reads the mode from the texture.
                SDL_SetTextureBlendMode(texture, was);
            } else {
                SDL_RenderCopy(renderer, texture, &c.src, &c.rect);
            }
            break;
        }
        case DrawCommand::Kind::Geometry:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            if (c.texture) {
                // A tint left by an earlier copy of the same texture would otherwise colour the
                // shape, whose colours come from its vertices.
                SDL_SetTextureColorMod(c.texture->texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture->texture, 255);
            }
            SDL_RenderGeometry(renderer, c.texture ? c.texture->texture : nullptr,
                               &vertices_[c.firstVertex], static_cast<int>(c.vertexCount),
                               &indices_[c.firstIndex], static_cast<int>(c.indexCount));
            break;
    }
}

void DrawList::draw(SDL_Renderer* renderer, const std::vector<SDL_Rect>& wanted,
                    SDL_Texture* backdrop, size_t drawnInBackdrop,
                    const SurfaceOutput* direct) const {
    // An empty `wanted` means the whole frame, whereas an empty result of damageSince means no
    // change. The caller has to tell these apart and not call draw when nothing changed.
    const bool whole = wanted.empty();
    std::vector<SDL_Rect> regions = wanted;
    if (whole) regions.push_back({0, 0, width_, height_});
    SDL_Surface* backdropPixels = direct ? direct->backdrop : nullptr;
    // Commands before `first` are taken as already painted in the backdrop, so `drawnInBackdrop`
    // must match what was drawn into it. Without a backdrop, drawing starts at the first command.
    const size_t first =
        backdrop || backdropPixels ? std::min(drawnInBackdrop, commands_.size()) : 0;
    // A scaled copy in the backdrop was drawn whole there already.
    widenOverScaled(regions, first);
    const std::vector<bool> skip = covered(commands_.size());
    // What goes through the renderer waits in its queue: it is drawn out before a blit, so that
    // the pixels are painted in the commands' order.
    bool queued = false;
    // No real clip has a negative size, so the first command always sets its own. After that SDL
    // is called only when the clip changes.
    SDL_Rect rendererClip{-1, -1, -1, -1};
    auto viaRenderer = [&](const SDL_Rect& clip) {
        if (!sameRect(clip, rendererClip)) {
            SDL_RenderSetClipRect(renderer, &clip);
            rendererClip = clip;
        }
        queued = true;
    };
    // The rectangles are taken by value because SDL_BlitSurface may write to the destination it is
    // given.
    auto blit = [&](SDL_Surface* source, SDL_Rect src, SDL_Rect dst, const SDL_Rect& clip) {
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
        if (blitHere(source, src, direct->surface, dst, clip,
                     direct->sources->blendsHere(direct->surface)))
            return;
        SDL_SetClipRect(direct->surface, &clip);
        SDL_BlitSurface(source, &src, direct->surface, &dst);
    };
    for (const SDL_Rect& region : regions) {
        // The backdrop's pixels are the first commands' own: copied, not blended.
        if (backdropPixels) {
            blit(backdropPixels, region, region, region);
        } else if (backdrop) {
            viaRenderer(region);
            SDL_RenderCopy(renderer, backdrop, &region, &region);
        }
        for (size_t i = first; i < commands_.size(); ++i) {
            const DrawCommand& c = commands_[i];
            // Each region is rebuilt from the bottom up: unchanged commands that touch it are
            // drawn again too, or what lies under and over the change would be missing.
            if (skip[i] || (!whole && !overlaps(c.bounds, region))) continue;
            const SDL_Rect clip = intersection(c.clip, region);
            if (SDL_Surface* source = direct ? blitSource(c, *direct->sources) : nullptr) {
                blit(source, c.src, c.rect, clip);
                continue;
            }
            viaRenderer(clip);
            drawCommand(renderer, c);
        }
    }
    // Takes the clips off, so that later drawing on the surface or renderer is not cut to the last
    // region. Commands still queued in the renderer reach the pixels only when it is next flushed
    // or presented.
    if (direct) SDL_SetClipRect(direct->surface, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawList::drawFirst(SDL_Renderer* renderer, size_t count) const {
    count = std::min(count, commands_.size());
    // Only covers among the first `count` may hide something. A later command can change while
    // this picture is kept, and would then uncover a hole if what lies beneath it had been left
    // out.
    const std::vector<bool> skip = covered(count);
    SDL_Rect current{-1, -1, -1, -1};
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& c = commands_[i];
        if (skip[i]) continue;
        if (!sameRect(c.clip, current)) {
            SDL_RenderSetClipRect(renderer, &c.clip);
            current = c.clip;
        }
        drawCommand(renderer, c);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace platform::render
