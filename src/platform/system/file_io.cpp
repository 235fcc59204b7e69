/*
 * Wraps the POSIX read and write calls in loops, since one call may move fewer bytes than asked,
 * and builds a size-limited whole-file read on top.
 */
#include "platform/system/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>

namespace platform {

size_t readUpTo(int fd, void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, at + got, size - got);
        // EINTR means a signal came before any byte moved, so the same request is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

bool writeAll(int fd, const void* data, size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         int* openError) {
    if (openError) *openError = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (openError) *openError = errno;
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    bool whole = ::fstat(fd, &info) == 0;
    // The extra byte shows the end without a second pass: a 100-byte file gets 101 bytes of room,
    // and reading only 100 ends the loop. With maxBytes 50 the room is 51, and filling it proves
    // the file too large.
    if (whole) {
        // In one read when the size is right; a file still growing is read to its end.
        text.resize(std::min(static_cast<size_t>(std::max<off_t>(info.st_size, 0)), maxBytes) + 1);
        size_t got = 0;
        for (;;) {
            got += readUpTo(fd, text.data() + got, text.size() - got);
            if (got < text.size() || got > maxBytes) break;
            text.resize(std::min(text.size() * 2, maxBytes + 1));
        }
        whole = got <= maxBytes;
        text.resize(got);
    }
    ::close(fd);
    if (!whole) return std::nullopt;
    return text;
}

}  // namespace platform
