#pragma once
// Writing an ARGB8888 surface as a PNG file with fast compression. A picture the game keeps is
// written once and read a few times: a little more size buys several times less encoding time
// than the usual default. A big picture is deflated in bands of rows on a few threads at once,
// laid end to end in one stream; the same picture always gives the same file.
//
//   if (!platform::render::writePng(surface, file, &error)) ...
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace platform::render {

// RGBA, 8 bits a channel. False with *error set when the file cannot be written or the surface
// is not ARGB8888.
bool writePng(const SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace platform::render
