#pragma once

#include <string>
#include <string_view>

namespace kelvan {

// The text that identifies this phone to the toy: the device identifier without '-', cut to
// DEVICE_ID_BYTES_FOR_AUTHENTICATION characters (a shorter identifier is used whole).
std::string MakeAuthenticationID(std::string_view fullMobileDeviceID);

}  // namespace kelvan
