/*
 * Gives a test a directory of its own under the system's temporary folder, with byte-exact reading
 * and writing of the files in it, for as long as the object lives.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace simtest {

// A fresh folder for the toy's memory, removed with everything in it.
class ToyFolder {
  public:
    ToyFolder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, which then holds
        // the real path.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvan-toy-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // A copy would delete the folder while the other object still used it.
    ToyFolder(const ToyFolder&) = delete;
    ToyFolder& operator=(const ToyFolder&) = delete;
    ~ToyFolder() {
        // The error_code overload does not report a failed removal by throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    std::string Read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::filesystem::path path_;
};

}  // namespace simtest
