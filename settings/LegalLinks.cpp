#include "settings/LegalLinks.h"

#include <array>

#include "settings/gate/WebAddress.h"

namespace kelvan::LegalLinks {

std::optional<std::string_view> PrivacyAnchor(std::string_view linkId) {
    static constexpr std::array<std::string_view, 13> kAnchors = {
        "Corvax", "ToyMemory", "Contact", "Usage", "OS",       "Ads", "Who",
        "Where",  "Complain",  "Loc",     "Time",  "DeviceID", "Lang"};
    for (const std::string_view anchor : kAnchors)
        if (anchor == linkId) return anchor;
    return std::nullopt;
}

std::optional<std::string> Address(std::string_view base, std::string_view websiteCode,
                                   std::string_view document, std::string_view anchor) {
    if (!base.ends_with('/') || !WebAddress::IsOpenable(base) ||
        base.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    std::string address(base);
    address += WebAddress::Escape(websiteCode);
    address += "/legal/";
    address += WebAddress::Escape(document);
    if (!anchor.empty()) address += "#" + WebAddress::Escape(anchor);
    return address;
}

}  // namespace kelvan::LegalLinks
