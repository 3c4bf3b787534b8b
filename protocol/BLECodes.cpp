#include "protocol/BLECodes.h"

namespace kelvan::BLECodes {

std::optional<std::string_view> OpcodeName(toy2AppOpcodes opcode) {
    switch (opcode) {
#define KELVAN_TOY2APP_OPCODE(name, value) \
    case toy2AppOpcodes::name:             \
        return #name;
#include "protocol/Toy2AppOpcodes.inc"
#undef KELVAN_TOY2APP_OPCODE
    }
    return std::nullopt;
}

std::optional<std::string_view> OpcodeName(App2ToyOpcodes opcode) {
    switch (opcode) {
#define KELVAN_APP2TOY_OPCODE(name, value) \
    case App2ToyOpcodes::name:             \
        return #name;
#include "protocol/App2ToyOpcodes.inc"
#undef KELVAN_APP2TOY_OPCODE
    }
    return std::nullopt;
}

}  // namespace kelvan::BLECodes
