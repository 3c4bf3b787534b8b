#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ToyCommandsIn.h"

namespace sim {

// What the toy remembers across power cycles and app runs: the phones it accepts and how
// squeaky its wheel is. Kept in a small text file in the toy's own folder, replaced whole on
// every change; an unreadable file is set aside in favour of a fresh toy.
class ToyStore {
  public:
    static constexpr std::string_view kFileName = "virtual-toy.txt";
    static constexpr std::uint8_t kFreshSqueakLevel = 2;
    static constexpr std::size_t kMaxPhones = 32;

    // An empty folder keeps everything in memory only.
    explicit ToyStore(std::filesystem::path folder = {});

    bool IsAccepted(const cmd::PhoneId& phone) const;
    // Remembers the phone; the oldest is forgotten beyond kMaxPhones.
    void Accept(const cmd::PhoneId& phone);
    const std::vector<cmd::PhoneId>& phones() const { return phones_; }

    std::uint8_t squeakLevel() const { return squeakLevel_; }
    void SetSqueakLevel(std::uint8_t level);

    // Back to a fresh toy: no phones, the fresh squeak level.
    void Reset();

    // The file, or an empty path when kept in memory.
    const std::filesystem::path& file() const { return file_; }

    // The file's text for this state, and the state read from such a text (nothing when the
    // text is not one).
    struct Contents {
        std::vector<cmd::PhoneId> phones;
        std::uint8_t squeakLevel = kFreshSqueakLevel;
    };
    static std::string Format(const Contents& contents);
    [[nodiscard]] static std::optional<Contents> Parse(std::string_view text);

  private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::vector<cmd::PhoneId> phones_;
    std::uint8_t squeakLevel_ = kFreshSqueakLevel;
};

}  // namespace sim
