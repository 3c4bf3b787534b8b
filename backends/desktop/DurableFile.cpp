#include "backends/desktop/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "backends/common/WriteAll.h"

namespace backends {

namespace {

constexpr int kMaxAsideFiles = 1000;

// Takes the errno value saved at once after the failing call: building text may change errno.
std::string FailureText(int code, const std::string& what) {
    return what + ": " + std::generic_category().message(code);
}

engine::Error Failure(int code, const std::string& what) {
    return engine::Error(FailureText(code, what));
}

// Closes a POSIX file descriptor when it goes away.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Closes now, reporting the error that a close can reveal about earlier writes.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Whether the step may go ahead; false with errno set to the failure a test asked for.
bool StepGoesAhead(const DurableStepFailure& failStep, DurableStep step) {
    const int code = failStep ? failStep(step) : 0;
    if (code == 0) return true;
    errno = code;
    return false;
}

engine::Result<> WriteAndSync(const std::filesystem::path& temporary, std::string_view bytes,
                              const DurableStepFailure& failStep) {
    // Owner-only: the settings include a parent's birth date.
    FileDescriptor file(
        StepGoesAhead(failStep, DurableStep::CreateTemporary)
            ? ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600)
            : -1);
    if (!file.IsOpen()) {
        const int code = errno;
        return Failure(code, "cannot create " + temporary.string());
    }
    if (!StepGoesAhead(failStep, DurableStep::Write) || !WriteAll(file.Get(), bytes)) {
        const int code = errno;
        return Failure(code, "cannot write " + temporary.string());
    }
    if (!StepGoesAhead(failStep, DurableStep::SyncFile) || ::fsync(file.Get()) != 0) {
        const int code = errno;
        return Failure(code, "cannot sync " + temporary.string());
    }
    if (!StepGoesAhead(failStep, DurableStep::CloseFile) || !file.Close()) {
        const int code = errno;
        return Failure(code, "cannot close " + temporary.string());
    }
    return {};
}

engine::Result<> SyncFolder(const std::filesystem::path& folder,
                            const DurableStepFailure& failStep) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen() || !StepGoesAhead(failStep, DurableStep::SyncFolder) ||
        ::fsync(dir.Get()) != 0) {
        const int code = errno;
        return Failure(code, "cannot sync the folder " + folder.string());
    }
    return {};
}

// Renames without ever replacing target; false with errno set when it cannot.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& target) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link refuses an existing target too.
    if (::link(from.c_str(), target.c_str()) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    const int code = errno;
    ::unlink(target.c_str());
    errno = code;
    return false;
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileContents contents;
    // Non-blocking, so that a pipe in the file's place cannot hang the app.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen()) {
        const int code = errno;
        // A folder on the way that is missing or is a file also means there is no file.
        const bool missing = code == ENOENT || code == ENOTDIR;
        contents.status = missing ? FileContents::Status::Missing : FileContents::Status::Failed;
        contents.error = FailureText(code, "cannot open " + path.string());
        return contents;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        const int code = errno;
        contents.error = FailureText(code, "cannot inspect " + path.string());
        return contents;
    }
    if (!S_ISREG(info.st_mode)) {
        contents.status = FileContents::Status::NotARegularFile;
        contents.error = path.string() + " is not a regular file";
        return contents;
    }
    std::string bytes;
    std::string chunk(64 * 1024, '\0');
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk.data(), chunk.size());
        if (got < 0) {
            const int code = errno;
            if (code == EINTR) continue;
            contents.error = FailureText(code, "cannot read " + path.string());
            return contents;
        }
        if (got == 0) break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        // Checked while reading rather than from fstat, so a file that grows is caught too.
        if (bytes.size() > maxBytes) {
            contents.status = FileContents::Status::TooLarge;
            contents.error =
                path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return contents;
        }
    }
    contents.status = FileContents::Status::Read;
    contents.bytes = std::move(bytes);
    return contents;
}

engine::Result<> ReplaceFileDurably(const std::filesystem::path& path,
                                    const std::filesystem::path& temporary, std::string_view bytes,
                                    const std::function<bool()>& beforeRename,
                                    const DurableStepFailure& failStep) {
    if (auto written = WriteAndSync(temporary, bytes, failStep); !written) {
        ::unlink(temporary.c_str());
        return written;
    }
    if (beforeRename && !beforeRename())
        return engine::Error("stopped before " + path.string() + " was replaced");
    if (!StepGoesAhead(failStep, DurableStep::Rename) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Failure(code, "cannot rename " + temporary.string() + " to " + path.string());
    }
    // The new file is in place; without the folder sync it might not survive a power cut.
    return SyncFolder(path.parent_path().empty() ? "." : path.parent_path(), failStep);
}

engine::Result<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    for (int n = 1; n <= kMaxAsideFiles; ++n) {
        std::filesystem::path target = path;
        target += ".corrupt-" + std::to_string(n);
        if (RenameNoReplace(path, target)) return target;
        const int code = errno;
        if (code != EEXIST)
            return Failure(code, "cannot rename " + path.string() + " to " + target.string());
    }
    return engine::Error("no free name among " + std::to_string(kMaxAsideFiles) +
                         " set-aside copies of " + path.string());
}

}  // namespace backends
