#pragma once
// Reading and writing an open file's bytes without a stream, going on after a signal
// interrupted a call: the few places that read or write a whole file at once on a hot path
// (sprite sizes, cached rasters, PNG pictures).
#include <cstddef>

namespace platform {

// Reads up to `size` bytes into `into`: fewer only at the end of the file or on an error.
size_t readUpTo(int fd, void* into, size_t size);
// Writes all `size` bytes of `data`; false on an error.
bool writeAll(int fd, const void* data, size_t size);

}  // namespace platform
