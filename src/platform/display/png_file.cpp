#include "platform/display/png_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <vector>

#include "platform/system/file_io.h"

namespace platform::render {
namespace {

// Raw bytes (filter byte and RGBA) per band: a picture of the game's size splits into a few
// bands, each deflated on a thread of its own. The band count follows from the size alone, so
// the same picture always gives the same file.
constexpr size_t kBandBytes = 128 * 1024;
constexpr int kMaxBands = 8;

void putBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// A chunk whose data is `data`: length, type, data, then the CRC of type and data.
void putChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
              uint32_t size) {
    putBigEndian(out, size);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) crc = crc32(crc, data, size);
    putBigEndian(out, static_cast<uint32_t>(crc));
}

struct Band {
    std::vector<unsigned char> deflated;  // raw deflate, ending on a byte boundary
    uLong adler = 1;                      // of the band's raw bytes
    uLong crc = 0;                        // of `deflated`
    size_t rawBytes = 0;
    bool ok = false;
};

// Row `y` as PNG pixel bytes: R, G, B, A.
void rgbaRow(const SDL_Surface* s, int y, unsigned char* into) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
        // Swapping red and blue in the word gives R, G, B, A in memory order.
        const uint32_t argb = row[x];
        const uint32_t rgba =
            (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
        std::memcpy(into + static_cast<size_t>(x) * 4, &rgba, 4);
    }
}

// Rows [y0, y1) as PNG scanlines, each by its difference from the row above (filter "up";
// the game's pictures are mostly columns of flat colour, which it turns into runs of zeros
// that deflate much faster), deflated at the fastest level a row at a time. The last band
// finishes the stream; the others end with a full flush, so that the bands laid end to end are
// one deflate stream, each band readable without the one before.
Band deflateRows(const SDL_Surface* s, int y0, int y1, bool last) {
    Band band;
    const size_t pixelBytes = static_cast<size_t>(s->w) * 4;
    const size_t rowBytes = 1 + pixelBytes;
    band.rawBytes = rowBytes * static_cast<size_t>(y1 - y0);
    // The row above (zeros above the picture's first), this row, and this row's scanline.
    std::vector<unsigned char> work(3 * rowBytes, 0);
    unsigned char* above = work.data();
    unsigned char* current = above + rowBytes;
    unsigned char* scanline = current + rowBytes;
    if (y0 > 0) rgbaRow(s, y0 - 1, above);

    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return band;
    // Room for a well-packed band; it grows when a band packs worse.
    band.deflated.resize(band.rawBytes / 4 + 1024);
    bool done = false;
    for (int y = y0; y < y1; ++y) {
        rgbaRow(s, y, current);
        scanline[0] = 2;  // up
        for (size_t i = 0; i < pixelBytes; ++i)
            scanline[1 + i] = static_cast<unsigned char>(current[i] - above[i]);
        std::swap(above, current);
        band.adler = adler32(band.adler, scanline, static_cast<uInt>(rowBytes));
        const int flush = y + 1 < y1 ? Z_NO_FLUSH : last ? Z_FINISH : Z_FULL_FLUSH;
        z.next_in = scanline;
        z.avail_in = static_cast<uInt>(rowBytes);
        for (;;) {
            if (band.deflated.size() - z.total_out < 64)
                band.deflated.resize(band.deflated.size() * 2);
            z.next_out = band.deflated.data() + z.total_out;
            z.avail_out = static_cast<uInt>(band.deflated.size() - z.total_out);
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) break;
            if (flush == Z_FINISH) {
                done = result == Z_STREAM_END;
                if (done) break;
                continue;
            }
            // The row is taken (and a flush complete) when it left room in the output.
            if (z.avail_in == 0 && z.avail_out > 0) {
                done = flush == Z_FULL_FLUSH;
                break;
            }
        }
        if (z.avail_in != 0) break;
    }
    band.deflated.resize(z.total_out);
    deflateEnd(&z);
    if (!done) return band;
    band.crc = crc32(0, band.deflated.data(), static_cast<uInt>(band.deflated.size()));
    band.ok = true;
    return band;
}

}  // namespace

bool writePng(const SDL_Surface* s, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!s || !s->format || s->format->format != SDL_PIXELFORMAT_ARGB8888)
        return fail("only ARGB8888 pictures are written as PNG");
    if (s->w < 1 || s->h < 1) return fail("a PNG needs at least one pixel");

    const size_t rowBytes = 1 + static_cast<size_t>(s->w) * 4;
    const size_t total = rowBytes * static_cast<size_t>(s->h);
    const int bands =
        static_cast<int>(std::clamp<size_t>(total / kBandBytes, 1, std::min(kMaxBands, s->h)));
    std::vector<std::future<Band>> made;
    for (int b = 0; b < bands; ++b) {
        const int y0 = s->h * b / bands, y1 = s->h * (b + 1) / bands;
        const bool last = b == bands - 1;
        // The first band is deflated here, while the threads do the rest.
        made.push_back(std::async(b == 0 ? std::launch::deferred : std::launch::async, deflateRows,
                                  s, y0, y1, last));
    }

    std::vector<unsigned char> head;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    head.insert(head.end(), kSignature, kSignature + 8);
    std::vector<unsigned char> ihdr;
    putBigEndian(ihdr, static_cast<uint32_t>(s->w));
    putBigEndian(ihdr, static_cast<uint32_t>(s->h));
    // 8 bits a channel, RGBA, deflate, adaptive filtering (each row says its own), no interlace.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    putChunk(head, "IHDR", ihdr.data(), static_cast<uint32_t>(ihdr.size()));

    std::vector<Band> done;
    for (auto& f : made) done.push_back(f.get());
    // The zlib stream: its header (fastest level), the bands, the Adler-32 of all raw bytes.
    static const unsigned char kZlibHeader[2] = {0x78, 0x01};
    uLong adler = 1;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
    crc = crc32(crc, kZlibHeader, 2);
    size_t idatBytes = 2 + 4;
    for (const Band& band : done) {
        if (!band.ok)
            return fail(file.string() + " could not be written: the picture would not compress");
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes));
        crc = crc32_combine(crc, band.crc, static_cast<z_off_t>(band.deflated.size()));
        idatBytes += band.deflated.size();
    }
    if (idatBytes > 0x7fffffffu) return fail(file.string() + " would be too big a PNG");
    std::vector<unsigned char> adlerBytes;
    putBigEndian(adlerBytes, static_cast<uint32_t>(adler));
    crc = crc32(crc, adlerBytes.data(), 4);

    putBigEndian(head, static_cast<uint32_t>(idatBytes));
    head.insert(head.end(), {'I', 'D', 'A', 'T'});
    head.insert(head.end(), kZlibHeader, kZlibHeader + 2);
    std::vector<unsigned char> tail = adlerBytes;
    putBigEndian(tail, static_cast<uint32_t>(crc));
    putChunk(tail, "IEND", nullptr, 0);

    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(file.string() + " could not be opened for writing");
    bool written = writeAll(fd, head.data(), head.size());
    for (const Band& band : done)
        written = written && writeAll(fd, band.deflated.data(), band.deflated.size());
    written = written && writeAll(fd, tail.data(), tail.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) return fail(file.string() + " could not be written to the disk");
    return true;
}

}  // namespace platform::render
