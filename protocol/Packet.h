#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace kelvan {

// One fixed-size command packet held by value, so building and copying it never allocates.
struct Packet {
    // The most one write carries at the default ATT MTU; the longest command needs 14. Being
    // wider than two registers also spares the byte-wise build a store-forwarding stall on return.
    static constexpr std::size_t kCapacity = 20;

    std::array<std::uint8_t, kCapacity> bytes{};
    std::uint8_t size = 0;

    // Bytes passed one by one go straight into place, with no temporary array to copy from.
    template <std::same_as<std::uint8_t>... Bytes>
    static constexpr Packet Of(Bytes... content) {
        static_assert(sizeof...(Bytes) >= 1 && sizeof...(Bytes) <= kCapacity,
                      "a packet is 1 to 20 bytes");
        return Packet{{content...}, static_cast<std::uint8_t>(sizeof...(Bytes))};
    }

    template <std::size_t N>
    static constexpr Packet Of(const std::array<std::uint8_t, N>& content) {
        static_assert(N >= 1 && N <= kCapacity, "a packet is 1 to 20 bytes");
        Packet packet;
        for (std::size_t i = 0; i < N; ++i)
            packet.bytes[i] = content[i];
        packet.size = static_cast<std::uint8_t>(N);
        return packet;
    }

    constexpr std::span<const std::uint8_t> span() const { return {bytes.data(), size}; }
};

static_assert(std::is_trivially_copyable_v<Packet>);

}  // namespace kelvan
