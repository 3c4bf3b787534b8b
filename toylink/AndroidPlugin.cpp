#include "toylink/AndroidPlugin.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/BluetoothAdapter.h"

namespace kelvan {

platform::BluetoothAdapter* AndroidPlugin::Adapter() {
    // Looked up once and kept, like the phone's plug-in object.
    if (!lookedUp_) {
        lookedUp_ = true;
        adapter_ = engine().platform().Get<platform::BluetoothAdapter>();
        if (!adapter_)
            engine::Debug::LogError("AndroidPlugin: the platform offers no Bluetooth adapter");
    }
    return adapter_;
}

bool AndroidPlugin::IsBluetoothEnabled() {
    auto* adapter = Adapter();
    return adapter && adapter->IsBluetoothEnabled();
}

void AndroidPlugin::RequestEnableBluetooth() {
    if (auto* adapter = Adapter()) adapter->RequestEnable();
}

}  // namespace kelvan
