#pragma once
// Folders of a test's own under the system's temporary folder.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace scratch {

// An empty folder made for this object alone (mkdtemp, so parallel runs never share one) and
// removed with everything in it when the object goes.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder for " + prefix);
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& inside) const {
        return path_ / inside;
    }

  private:
    std::filesystem::path path_;
};

// An empty folder named for this process and `name`, left in place after the test so that what
// a failed run wrote can be looked at; the next run of the same test empties it first.
inline std::filesystem::path freshDir(const std::string& prefix, const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (prefix + "-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace scratch
