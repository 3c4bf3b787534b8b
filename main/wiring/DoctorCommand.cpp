#include "main/wiring/DoctorCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "backends/bluez/BluezConnectionProbe.h"
#include "backends/desktop/DefaultDataFolder.h"
#include "backends/simulated/SimulatedConnectionProbe.h"
#include "doctor/Diagnosis.h"
#include "localization/StringTableParser.h"
#include "main/AppOptions.h"
#include "protocol/BLEConstants.h"
#include "sim/VirtualWorld.h"

namespace kelvan {

namespace fs = std::filesystem;

namespace {

// How long the doctor listens for toys over BlueZ.
constexpr double kScanSeconds = 4.0;
constexpr std::uintmax_t kLargestTable = 1 << 20;

// The texts of the string table of the language (English when the app has none for it).
std::map<std::string, std::string> Texts(const std::string& language) {
    std::string name = language;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!GameManager::IsLanguageValid(name)) name = "english";
    std::vector<fs::path> folders;
    if (const char* assets = std::getenv("KELVAN_ASSETS"); assets && *assets)
        folders.emplace_back(assets);
    folders.emplace_back(KELVAN_SOURCE_ASSETS_DIR);
    std::map<std::string, std::string> texts;
    for (const fs::path& folder : folders) {
        const fs::path file = folder / "Localization" / ("strings_" + name + ".txt");
        std::error_code error;
        const auto size = fs::file_size(file, error);
        if (error || size > kLargestTable) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        for (auto& record : ParseStringTable(all.str()).records)
            texts.emplace(std::move(record.key), std::move(record.text));
        if (!texts.empty()) break;
    }
    return texts;
}

std::string Text(const std::map<std::string, std::string>& texts, const std::string& key) {
    const auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

const char* YesNo(bool yes) {
    return yes ? "yes" : "no";
}

platform::ConnectionFacts VirtualToyFacts(const AppOptions& options) {
    sim::WorldSettings settings;
    settings.seed = options.seed;
    if (!options.toyState.empty()) {
        settings.toyFolder = options.toyState;
    } else {
        const fs::path data =
            options.dataDir.empty() ? backends::DefaultDataFolder() : fs::path(options.dataDir);
        if (!data.empty()) settings.toyFolder = data / "virtual-toy";
    }
    auto world = std::make_shared<sim::VirtualWorld>(settings);
    platform::ConnectionFacts facts = backends::SimulatedConnectionProbe(world).Facts();
    if (facts.powered && world->ConnectToy()) {
        facts.linkUp = true;
        world->DisconnectToy();
    }
    return facts;
}

}  // namespace

int RunDoctor(const AppOptions& options, std::ostream& out) {
    platform::ConnectionFacts facts;
    if (options.toy == ToyBackend::Bluez) {
        out << "Checking Bluetooth over BlueZ"
            << (options.adapter.empty() ? std::string() : " (adapter " + options.adapter + ")")
            << "; listening for toys for " << kScanSeconds << " s...\n";
        backends::BluezConnectionProbe::Options probe;
        probe.adapterName = options.adapter;
        probe.scanSeconds = kScanSeconds;
        probe.tryConnect = true;
        facts = backends::BluezConnectionProbe(nullptr, probe).GatherNow();
    } else {
        out << "Checking the virtual toy (use --toy bluez for a real one)...\n";
        facts = VirtualToyFacts(options);
    }
    const doctor::Diagnosis d = doctor::Diagnose(facts);
    out << "  Bluetooth service running: " << YesNo(facts.serviceRunning) << "\n"
        << "  Access allowed:            " << YesNo(facts.accessAllowed) << "\n"
        << "  Adapter present:           " << YesNo(facts.adapterPresent) << "\n"
        << "  Blocked (rfkill):          " << YesNo(facts.blocked) << "\n"
        << "  Bluetooth on:              " << YesNo(facts.powered) << "\n";
    int toys = 0;
    for (const platform::SeenDevice& device : facts.seen) {
        if (device.name != BLEConstants::DEVICE_NAME) continue;
        ++toys;
        out << "  Toy seen:                  " << device.address;
        if (device.rssi != 0) out << ", signal " << device.rssi << " dBm";
        out << "\n";
    }
    if (toys == 0) out << "  Toy seen:                  none\n";
    out << "  Toy answered:              " << YesNo(facts.linkUp) << "\n";
    const auto texts = Texts(options.language);
    out << "\n" << Text(texts, d.whyKey) << "\n" << Text(texts, d.doKey) << "\n";
    out << "(" << doctor::CauseName(d.cause) << ")\n";
    return d.cause == doctor::Cause::ToyAnswers ? 0 : 1;
}

}  // namespace kelvan
