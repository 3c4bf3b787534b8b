/*
 * Decides whether an address may go to the browser and escapes pieces to be put into one; both
 * functions work byte by byte and keep no state.
 */
#include "settings/gate/WebAddress.h"

namespace kelvan::WebAddress {

bool IsOpenable(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://"))
        rest = address.substr(8);
    else if (address.starts_with("http://"))
        rest = address.substr(7);
    else
        return false;
    // The host runs to the first '/', '?' or '#'; an address without one opens nothing.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.find('@') != std::string_view::npos) return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '\\') return false;
    }
    return true;
}

std::string Escape(std::string_view piece) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(piece.size());
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            // A space, 0x20, becomes "%20". The '%' sign is escaped too, so escaping a piece twice
            // changes it again.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

}  // namespace kelvan::WebAddress
