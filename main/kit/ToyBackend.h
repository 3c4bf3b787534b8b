#pragma once

namespace kelvan {

// Which toy the app talks to: the virtual toy in this process, or a toy reached over BlueZ.
enum class ToyBackend { Sim, Bluez };

}  // namespace kelvan
