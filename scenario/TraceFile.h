#pragma once

#include <fstream>
#include <ostream>
#include <string>

namespace kelvan::scenario {

// Where a run's trace goes: standard output for "-", a file (emptied first), or nowhere for
// an empty path; and whether every line got there.
class TraceFile {
  public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // False, with why written to errors, when the file cannot be opened.
    [[nodiscard]] bool Open(const std::string& path, std::ostream& errors);
    std::ostream& stream() { return *out_; }
    // Flushes what is left; false, with why written to errors, when any line was lost.
    [[nodiscard]] bool Close(std::ostream& errors);

  private:
    // A file buffer that keeps the reason of its first failed write.
    class FileBuffer : public std::filebuf {
      public:
        int firstError = 0;

      protected:
        int sync() override;
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;

      private:
        void Note(bool failed);
    };

    std::string path_;
    FileBuffer buffer_;
    std::ostream file_{&buffer_};
    std::ostream discard_{nullptr};
    std::ostream* out_ = &discard_;
};

}  // namespace kelvan::scenario
