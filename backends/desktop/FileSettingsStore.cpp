#include "backends/desktop/FileSettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "backends/desktop/DurableFile.h"
#include "backends/desktop/SettingsFileFormat.h"
#include "engine/Log.h"

namespace backends {

namespace {

bool IsFilePath(const std::filesystem::path& path) {
    return !path.filename().empty();
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

std::filesystem::path FileSettingsStore::TemporaryPath() const {
    std::filesystem::path temporary = path_;
    temporary += ".tmp";
    return temporary;
}

void FileSettingsStore::Load() {
    if (!IsFilePath(path_)) {
        engine::Debug::LogError("Settings path \"" + path_.string() +
                                "\" names no file; settings will not be kept");
        return;
    }
    // A temporary file is only whole once renamed into place, so a leftover one is dropped.
    const std::filesystem::path temporary = TemporaryPath();
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::unlink(temporary.c_str()) == 0) {
        engine::Debug::Log("Removed " + temporary.string() + " left over from an unfinished save");
    }

    FileContents contents = ReadWholeFile(path_, kMaxSettingsFileBytes);
    switch (contents.status) {
        case FileContents::Status::Missing:
            engine::Debug::Log("No settings file at " + path_.string() + " yet; starting empty");
            return;
        case FileContents::Status::NotARegularFile:
            mustKeepFile_ = true;
            engine::Debug::LogError("Settings not loaded: " + contents.error +
                                    "; starting empty and leaving it in place");
            return;
        case FileContents::Status::TooLarge:
        case FileContents::Status::Failed:
            SetAside(contents.error);
            return;
        case FileContents::Status::Read:
            break;
    }
    DecodedSettings decoded = DecodeSettings(contents.bytes);
    if (!decoded.settings) {
        SetAside(decoded.error);
        return;
    }
    engine::Debug::Log("Loaded " + std::to_string(decoded.settings->AllEntries().size()) +
                       " settings from " + path_.string());
    ReplaceMap(std::move(*decoded.settings));
}

void FileSettingsStore::SetAside(const std::string& reason) {
    const auto aside = MoveAside(path_);
    if (aside) {
        engine::Debug::LogWarning("Settings file " + path_.string() + " is unreadable (" + reason +
                                  "); moved it to " + aside.value().string() +
                                  " and starting empty");
        return;
    }
    mustKeepFile_ = true;
    engine::Debug::LogError("Settings file " + path_.string() + " is unreadable (" + reason +
                            ") and could not be moved aside (" + aside.error().text() +
                            "); starting empty and leaving it in place");
}

bool FileSettingsStore::Save() {
    const std::string failed = "Settings not saved to " + path_.string() + ": ";
    if (!IsFilePath(path_)) {
        engine::Debug::LogError(failed + "the path names no file");
        return false;
    }
    if (mustKeepFile_) {
        engine::Debug::LogError(failed + "the unreadable file there is kept for recovery");
        return false;
    }
    const std::string text = EncodeSettings(Map());
    if (text.size() > kMaxSettingsFileBytes) {
        engine::Debug::LogError(failed + std::to_string(text.size()) +
                                " bytes is over the limit of " +
                                std::to_string(kMaxSettingsFileBytes));
        return false;
    }
    if (path_.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path_.parent_path(), error);
        if (error) {
            engine::Debug::LogError(failed + "cannot create the folder " +
                                    path_.parent_path().string() + ": " + error.message());
            return false;
        }
    }
    if (const auto replaced =
            ReplaceFileDurably(path_, TemporaryPath(), text, beforeReplace_, failStep_);
        !replaced) {
        engine::Debug::LogError(failed + replaced.error().text());
        return false;
    }
    return true;
}

}  // namespace backends
