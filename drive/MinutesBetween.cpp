#include "drive/MinutesBetween.h"

#include <chrono>
#include <ratio>

namespace kelvan {

double MinutesBetween(Corvax::Core::DateTime from, Corvax::Core::DateTime to) {
    return std::chrono::duration<double, std::ratio<60>>(to - from).count();
}

}  // namespace kelvan
