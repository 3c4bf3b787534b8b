#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace backends {

// What reading a whole, small file found.
struct FileContents {
    enum class Status { Read, Missing, NotARegularFile, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;
    std::string error;
};

// Reads path whole, refusing more than maxBytes.
[[nodiscard]] FileContents ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// The steps of a durable replace, in their order.
enum class DurableStep { CreateTemporary, Write, SyncFile, CloseFile, Rename, SyncFolder };

// For tests: called before each step; a non-zero errno value makes that step fail with it.
using DurableStepFailure = std::function<int(DurableStep)>;

// Replaces path with bytes so that a crash at any point leaves the old file or the new one,
// never a mix: writes and syncs temporary, renames it over path and syncs the folder. On
// failure before the rename path is untouched and temporary removed; once renamed, only the
// folder sync can fail, and path holds the new bytes. beforeRename, when set, runs between the
// two steps; returning false stops the save there as a crash would, leaving temporary behind.
engine::Result<> ReplaceFileDurably(const std::filesystem::path& path,
                                    const std::filesystem::path& temporary, std::string_view bytes,
                                    const std::function<bool()>& beforeRename,
                                    const DurableStepFailure& failStep = {});

// Renames path to "<path>.corrupt-<N>" for the first N that is free, never replacing a file.
// Returns the new path.
engine::Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace backends
