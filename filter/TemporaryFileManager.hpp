#pragma once

#include "FileHandle.hpp"

#include <memory>
#include <string>
#include <vector>

namespace orv {

// A plain two-slot holder.
template <typename One, typename Two> struct NSPair {
    One one{};
    Two two{};
};

// Owns the run's spool files and deletes them when it goes, newest first.
class TemporaryFileManager {
  public:
    TemporaryFileManager() = default;
    ~TemporaryFileManager();
    TemporaryFileManager(const TemporaryFileManager&) = delete;
    TemporaryFileManager& operator=(const TemporaryFileManager&) = delete;

    // A new, empty, uniquely named read-write file, created exclusively and
    // readable by its owner only; none when it cannot be created (errno says why).
    std::shared_ptr<FileHandle> newTemporaryFile();

    // $TMPDIR (which CUPS sets per job), else /tmp; always ends with '/'.
    static std::string temporaryDirectory();

    const std::vector<NSPair<std::string, std::shared_ptr<FileHandle>>>& fileList() const {
        return fileList_;
    }

  private:
    std::vector<NSPair<std::string, std::shared_ptr<FileHandle>>> fileList_;
};

inline constexpr const char* kSpoolFileTemplate = "com.orvanta.orvfilter.tmpXXXXXX";

} // namespace orv
