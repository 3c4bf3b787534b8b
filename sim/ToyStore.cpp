#include "sim/ToyStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Log.h"

namespace sim {

namespace {

constexpr std::string_view kHeader = "# Kelvan virtual toy";
constexpr std::string_view kSqueakKey = "squeak=";
constexpr std::string_view kPhoneKey = "phone=";
// A store holds a few short lines; anything much larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<cmd::PhoneId> ParsePhone(std::string_view hex) {
    cmd::PhoneId phone{};
    if (hex.size() != phone.size() * 2) return std::nullopt;
    for (std::size_t i = 0; i < phone.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        phone[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return phone;
}

std::optional<std::uint8_t> ParseLevel(std::string_view digits) {
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

void Warn(const std::string& text) {
    engine::Debug::LogWarning("Virtual toy: " + text);
}

// Writes the whole text to a temporary file next to path, syncs it and renames it over path,
// so a crash leaves either the old file or the new one.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool synced = written == text.size() && ::fsync(fd) == 0;
    if (!synced) error = std::strerror(errno);
    ::close(fd);
    if (!synced) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

ToyStore::ToyStore(std::filesystem::path folder) {
    if (!folder.empty()) file_ = folder / kFileName;
    Load();
}

bool ToyStore::IsAccepted(const cmd::PhoneId& phone) const {
    return std::find(phones_.begin(), phones_.end(), phone) != phones_.end();
}

void ToyStore::Accept(const cmd::PhoneId& phone) {
    if (IsAccepted(phone)) return;
    phones_.push_back(phone);
    if (phones_.size() > kMaxPhones) phones_.erase(phones_.begin());
    Save();
}

void ToyStore::SetSqueakLevel(std::uint8_t level) {
    if (level == squeakLevel_) return;
    squeakLevel_ = level;
    Save();
}

void ToyStore::Reset() {
    phones_.clear();
    squeakLevel_ = kFreshSqueakLevel;
    Save();
}

std::string ToyStore::Format(const Contents& contents) {
    std::string text(kHeader);
    text += '\n';
    text += kSqueakKey;
    text += std::to_string(contents.squeakLevel);
    text += '\n';
    for (const cmd::PhoneId& phone : contents.phones) {
        text += kPhoneKey;
        for (std::uint8_t b : phone) {
            text += kHexDigits[b >> 4];
            text += kHexDigits[b & 0x0F];
        }
        text += '\n';
    }
    return text;
}

std::optional<ToyStore::Contents> ToyStore::Parse(std::string_view text) {
    Contents contents;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        if (line.starts_with(kSqueakKey)) {
            const auto level = ParseLevel(line.substr(kSqueakKey.size()));
            if (!level) return std::nullopt;
            contents.squeakLevel = *level;
        } else if (line.starts_with(kPhoneKey)) {
            const auto phone = ParsePhone(line.substr(kPhoneKey.size()));
            if (!phone || contents.phones.size() == kMaxPhones) return std::nullopt;
            contents.phones.push_back(*phone);
        } else {
            return std::nullopt;
        }
    }
    return contents;
}

void ToyStore::Load() {
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    std::optional<Contents> contents;
    if (!ec && size <= kMaxFileBytes) {
        std::ifstream in(file_, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (in.good() || in.eof()) contents = Parse(text);
    }
    if (!contents) {
        Warn("the stored state in " + file_.string() + " is unreadable; starting as a fresh toy");
        return;
    }
    phones_ = std::move(contents->phones);
    squeakLevel_ = contents->squeakLevel;
}

void ToyStore::Save() const {
    if (file_.empty()) return;
    std::string error;
    if (!ReplaceFile(file_, Format({phones_, squeakLevel_}), error))
        Warn("could not save its state to " + file_.string() + ": " + error);
}

}  // namespace sim
