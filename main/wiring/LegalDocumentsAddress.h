#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Gives the core library's privacy screen the legal documents' site address from the setting the
// settings scene reads, so both open the same site; an address the app would not open is none.
void ProvideLegalDocumentsAddress(engine::Engine& engine);

}  // namespace kelvan
