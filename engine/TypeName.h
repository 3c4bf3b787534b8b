#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified name of a type as written in code ("GameManager" for kelvan::GameManager).
std::string UnqualifiedTypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return UnqualifiedTypeName(typeid(T));
}

}  // namespace engine
