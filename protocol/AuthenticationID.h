#pragma once

#include <string>
#include <string_view>

namespace kelvan {

// The text that identifies this phone to the toy: the device identifier without '-', cut to
// DEVICE_ID_BYTES_FOR_AUTHENTICATION characters (a shorter identifier is used whole).
std::string MakeAuthenticationID(std::string_view fullMobileDeviceID);

// How DeriveAuthenticationID made the id.
enum class AuthenticationIDSource {
    DeviceDigits,        // the identifier's first 12 characters without '-'
    PaddedDeviceDigits,  // fewer than 12, all hexadecimal, padded with '0'
    Hash,                // the identifier holds other characters: a hash of all of it
};

struct DerivedAuthenticationID {
    std::string id;
    AuthenticationIDSource source = AuthenticationIDSource::DeviceDigits;
};

// The authentication id the toy is sent: always DEVICE_ID_BYTES_FOR_AUTHENTICATION hexadecimal
// digits, so the request always carries 6 bytes (the toy ignores a shorter one). An identifier
// whose first 12 characters without '-' are hexadecimal keeps them, so a toy that accepted this
// phone before still does; any other identifier is hashed, the same way on every run.
DerivedAuthenticationID DeriveAuthenticationID(std::string_view fullMobileDeviceID);

}  // namespace kelvan
