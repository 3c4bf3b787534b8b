#pragma once

#include <string>
#include <string_view>

namespace kelvan {

// The checks and escaping for addresses the app hands to the browser.
namespace WebAddress {

// An http or https address with a host and no blank or control character: the only kind the
// app opens, so that a setting can never make the browser open a file or run an option.
bool IsOpenable(std::string_view address);
// Percent-escapes every byte but the unreserved ones (letters, digits, '-', '.', '_', '~'), so
// that a piece of an address can never add a path, a query or a fragment of its own.
std::string Escape(std::string_view piece);

}  // namespace WebAddress

}  // namespace kelvan
