#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvan {

// The web addresses of the maker's legal documents: the base address (a deployment setting,
// never built in), the website language code and the document's path, each part escaped.
namespace LegalLinks {

// The settings-store key of the legal documents' site root, e.g. "https://legal.example/".
inline constexpr std::string_view BASE_ADDRESS_SETTING = "website.legalDocuments";
inline constexpr std::string_view PRIVACY_DOCUMENT = "app_esrb_privacy";
inline constexpr std::string_view BACK_TO_TOP = "back_to_top";

// The anchor of a privacy-policy link id in the privacy document; nothing for an id the table
// does not list (and for "back_to_top", which is no web page).
std::optional<std::string_view> PrivacyAnchor(std::string_view linkId);
// base + websiteCode + "/legal/" + document [+ "#" + anchor], or nothing when the base is no
// openable http(s) address ending with "/". The code, document and anchor are escaped.
std::optional<std::string> Address(std::string_view base, std::string_view websiteCode,
                                   std::string_view document, std::string_view anchor = {});

}  // namespace LegalLinks

}  // namespace kelvan
