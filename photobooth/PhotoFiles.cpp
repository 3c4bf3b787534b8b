/*
 * Lists, reads, writes and deletes photo files, reporting failure through the return value and a
 * log line. The calls share no state, and sizes and counts are bounded before memory is spent on
 * them.
 */
#include "photobooth/PhotoFiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace kelvan::PhotoFiles {

std::vector<std::filesystem::path> List(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        engine::Debug::LogWarning("The photo folder " + folder.string() +
                                  " cannot be listed: " + error.message());
        return files;
    }
    // The cap counts regular files only. An error part-way ends the listing and keeps the files
    // found so far.
    for (; it != std::filesystem::directory_iterator() && files.size() < kMaxListed;
         it.increment(error)) {
        if (error) break;
        // An entry whose type cannot be read counts as not regular and is skipped without ending
        // the listing.
        std::error_code kind;
        if (it->is_regular_file(kind)) files.push_back(it->path());
    }
    // A listing's own order differs between file systems; names sort as they were taken.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file) {
    std::error_code error;
    // Checked before the buffer is allocated. A file of exactly 33,554,432 bytes still passes; one
    // byte more is refused.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxPhotoBytes) {
        engine::Debug::LogWarning("The photo " + file.string() + " cannot be read: " +
                                  (error ? error.message() : "it is too large"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Fails when the file has become shorter since it was measured. An empty file succeeds and
    // gives an empty vector.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()))) {
        engine::Debug::LogWarning("The photo " + file.string() + " cannot be read.");
        return std::nullopt;
    }
    return bytes;
}

bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    // The error is not checked here: if the folder could not be made, opening the file fails and
    // the check below reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failure in that last step is seen by the check that
    // follows.
    out.close();
    if (!out) {
        engine::Debug::LogWarning("The photo " + file.string() + " could not be written.");
        return false;
    }
    return true;
}

bool Remove(const std::filesystem::path& file) {
    std::error_code error;
    // A file that was not there also returns false, but with no error set, so the log line then
    // ends without a reason.
    if (!std::filesystem::remove(file, error)) {
        engine::Debug::LogWarning("The photo " + file.string() + " could not be deleted" +
                                  (error ? ": " + error.message() : "."));
        return false;
    }
    return true;
}

}  // namespace kelvan::PhotoFiles
