#include "protocol/AuthenticationID.h"

#include "protocol/BLEConstants.h"

namespace kelvan {

std::string MakeAuthenticationID(std::string_view fullMobileDeviceID) {
    std::string id;
    id.reserve(BLEConstants::DEVICE_ID_BYTES_FOR_AUTHENTICATION);
    for (const char c : fullMobileDeviceID) {
        if (id.size() == BLEConstants::DEVICE_ID_BYTES_FOR_AUTHENTICATION) break;
        if (c != '-') id.push_back(c);
    }
    return id;
}

}  // namespace kelvan
