#include <iostream>
#include <string_view>
#include <vector>

#include "tools/proto/ProtoCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kelvan::RunProto(args, std::cout, std::cerr);
}
