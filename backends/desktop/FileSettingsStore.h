#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "backends/common/MapSettingsStore.h"
#include "backends/desktop/DurableFile.h"

namespace backends {

// A settings store kept in one file that every Save replaces whole and durably; a damaged file
// is set aside and the store starts empty. The file is ASCII: a "kelvan-settings<TAB>1" line,
// one "s|i|f<TAB>key<TAB>value" line per entry (bytes escaped as \\ \t \n \r \xHH, numbers as
// the shortest exact text) and an "end<TAB>count<TAB>crc32" line over every byte before it.
class FileSettingsStore : public MapSettingsStore {
  public:
    // Loads path at once; a missing file is an empty store.
    explicit FileSettingsStore(std::filesystem::path path);

    bool Save() override;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path TemporaryPath() const;

    // For tests: runs inside Save once the new file is written and synced, before it replaces
    // the old one; returning false ends the save there, as a crash would.
    void SetBeforeReplaceHook(std::function<bool()> hook) { beforeReplace_ = std::move(hook); }
    // For tests: fails the steps of the next saves that the function names (see DurableFile.h).
    void SetStepFailure(DurableStepFailure failStep) { failStep_ = std::move(failStep); }

  private:
    void Load();
    void SetAside(const std::string& reason);

    std::filesystem::path path_;
    std::function<bool()> beforeReplace_;
    DurableStepFailure failStep_;
    // Set when a damaged file could not be moved aside: saving would destroy it.
    bool mustKeepFile_ = false;
};

}  // namespace backends
