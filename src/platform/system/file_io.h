#pragma once
// Reading and writing an open file's bytes without a stream, going on after a signal
// interrupted a call: the few places that read or write a whole file at once on a hot path
// (sprite sizes, cached rasters, PNG pictures).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Reads up to `size` bytes into `into`: fewer only at the end of the file or on an error.
size_t readUpTo(int fd, void* into, size_t size);
// Writes all `size` bytes of `data`; false on an error.
bool writeAll(int fd, const void* data, size_t size);
// A whole file's bytes, or nothing when it cannot be opened or read or holds more than
// `maxBytes`; `openError` gets errno when it cannot be opened (0 otherwise).
std::optional<std::string> readWholeFile(const std::filesystem::path& file,
                                         size_t maxBytes = SIZE_MAX, int* openError = nullptr);

}  // namespace platform
