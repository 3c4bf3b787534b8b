#include "scenario/TraceFile.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace kelvan::scenario {

namespace {

std::string Reason(int error) {
    return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

}  // namespace

int TraceFile::FileBuffer::sync() {
    errno = 0;
    const int result = std::filebuf::sync();
    Note(result != 0);
    return result;
}

TraceFile::FileBuffer::int_type TraceFile::FileBuffer::overflow(int_type c) {
    errno = 0;
    const int_type result = std::filebuf::overflow(c);
    Note(traits_type::eq_int_type(result, traits_type::eof()));
    return result;
}

std::streamsize TraceFile::FileBuffer::xsputn(const char* s, std::streamsize n) {
    errno = 0;
    const std::streamsize written = std::filebuf::xsputn(s, n);
    Note(written < n);
    return written;
}

void TraceFile::FileBuffer::Note(bool failed) {
    if (failed && firstError == 0) firstError = errno != 0 ? errno : EIO;
}

bool TraceFile::Open(const std::string& path, std::ostream& errors) {
    path_ = path;
    if (path.empty()) return true;
    if (path == "-") {
        out_ = &std::cout;
        return true;
    }
    errno = 0;
    if (!buffer_.open(path, std::ios::out | std::ios::trunc)) {
        errors << "kelvan-app: cannot write the trace " << path << Reason(errno) << "\n";
        return false;
    }
    out_ = &file_;
    return true;
}

bool TraceFile::Close(std::ostream& errors) {
    if (out_ == &discard_) return true;
    out_->flush();
    bool written = static_cast<bool>(*out_);
    if (out_ == &file_ && !buffer_.close()) written = false;
    if (written) return true;
    const int error = out_ == &file_ ? buffer_.firstError : 0;
    errors << "kelvan-app: the trace " << (path_ == "-" ? "on standard output" : path_)
           << " was not written in full" << Reason(error) << "\n";
    return false;
}

}  // namespace kelvan::scenario
