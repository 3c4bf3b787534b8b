/*
 * Runs python-dbusmock's bluez5 template as a child process on a private bus and steers it over
 * D-Bus. A start spawns the mock, waits until it owns org.bluez, runs add-toy.py to its end, makes
 * the root proxy and, when a state folder was given, spawns the bridge last. Control() hands out
 * that root proxy, so what goes through it needs a started mock. The children write their errors
 * to files in the bus's folder, from which failure messages and Log are put together.
 */
#include "tests/bluez/DbusmockBluez.h"

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace blueztest {

namespace {

// Debian's own interpreter: python3-dbusmock is installed for it, not for others on PATH.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kAdapter = "hci0";
constexpr const char* kAdapterPath = "/org/bluez/hci0";
constexpr const char* kToyPath = "/org/bluez/hci0/dev_C0_4B_E1_70_00_01";
constexpr const char* kControl = "org.kelvan.MockToy1";

// A file that cannot be opened reads as empty, so Log can join bridge-errors.txt even when no
// bridge was started.
std::string Contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program to its end; its exit status.
int RunProgram(std::vector<std::string> args, const std::string& errors) {
    const pid_t pid = SpawnProgram(std::move(args), {}, errors);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // As a shell reports it: an exit with 3 gives 3, an end by signal 9 gives 137. Either kind of
    // failure is thus nonzero for the caller's check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

DbusmockBluez::DbusmockBluez(const Options& options, std::string bridgeToyState)
    : options_(options), bridgeToyState_(std::move(bridgeToyState)) {
    // StartBluez is virtual, but the class is final, so this runs the body below. The options, the
    // folder and the bus are already built by then.
    StartBluez();
}

void DbusmockBluez::StartBluez() {
    const std::string errors = (bus_.folder() / "mock-errors.txt").string();
    try {
        mock_ = SpawnProgram({kPython, "-m", "dbusmock", "--system", "--template", "bluez5",
                              "--logfile", (bus_.folder() / "mock.log").string()},
                             {}, errors);
        bus_.WaitForName("org.bluez", mock_, "the mock");
    } catch (const std::runtime_error&) {
        throw std::runtime_error(
            "python3-dbusmock's bluez5 mock did not come up (install python3-dbusmock; "
            "./kelvan setup does): " +
            Contents(errors));
    }
    // Built from the stored options, so a restart after StopBluez puts the toy in with the same
    // radio and pairing state as the first start.
    std::vector<std::string> add{kPython, KELVAN_DBUSMOCK_TOY};
    if (options_.radioOff) add.emplace_back("--radio-off");
    if (options_.paired) add.emplace_back("--paired");
    if (!bridgeToyState_.empty()) add.emplace_back("--bridge");
    const std::string addErrors = (bus_.folder() / "add-toy-errors.txt").string();
    if (RunProgram(add, addErrors) != 0)
        throw std::runtime_error(
            "add-toy.py could not put the toy into the mock: " + Contents(addErrors) + Log());
    // Made anew on each start, since StopBluez drops the old proxy.
    root_ = sdbus::createProxy(bus_.connection(), "org.bluez", "/");
    if (!bridgeToyState_.empty()) {
        bridge_ = SpawnProgram({KELVAN_DBUSMOCK_BRIDGE, "--toy-state", bridgeToyState_}, {},
                               (bus_.folder() / "bridge-errors.txt").string());
        bus_.WaitForName("org.kelvan.MockBridge", bridge_, "the toy's bridge");
    }
}

DbusmockBluez::~DbusmockBluez() {
    // The reverse of the start. bus_ is a member, so it ends only after this body has dealt with
    // both children.
    StopProgram(bridge_);
    root_.reset();
    StopProgram(mock_);
}

sdbus::IProxy& DbusmockBluez::Control() {
    // Null between StopBluez and StartBluez: no control that comes through here may be called
    // then.
    return *root_;
}

void DbusmockBluez::ToyOff() {
    Control().callMethod("ToyOff").onInterface(kControl);
}

void DbusmockBluez::ToyOn() {
    Control().callMethod("ToyOn").onInterface(kControl);
}

void DbusmockBluez::SetRadio(bool on) {
    if (!on) {
        Control().callMethod("RadioOff").onInterface(kControl).withArguments(std::string(kAdapter));
        return;
    }
    // Switched on as the app does it: the template's own property setter.
    auto adapter = sdbus::createProxy(bus_.connection(), "org.bluez", kAdapterPath);
    adapter->setProperty("Powered").onInterface("org.bluez.Adapter1").toValue(true);
}

void DbusmockBluez::RemoveAdapter() {
    // The template leaves the adapter's devices behind, as a BlueZ that crashed may.
    Control()
        .callMethod("RemoveAdapter")
        .onInterface("org.bluez.Mock")
        .withArguments(std::string(kAdapter));
}

void DbusmockBluez::ResolveServices(bool resolve) {
    Control().callMethod("ResolveServices").onInterface(kControl).withArguments(resolve);
}

void DbusmockBluez::StopBluez() {
    // The ids become -1 as they are handed over, so neither a second StopBluez nor the destructor
    // passes on a process id that the system may have given to another program.
    StopProgram(std::exchange(bridge_, -1));
    root_.reset();
    StopProgram(std::exchange(mock_, -1));
}

void DbusmockBluez::Notify(const std::vector<Bytes>& values) {
    Control().callMethod("Notify").onInterface(kControl).withArguments(values);
}

std::vector<BluezDouble::Bytes> DbusmockBluez::TakeWritten() {
    std::vector<Bytes> written;
    Control().callMethod("TakeWritten").onInterface(kControl).storeResultsTo(written);
    return written;
}

void DbusmockBluez::FailWrites(bool fail) {
    Control().callMethod("FailWrites").onInterface(kControl).withArguments(fail);
}

void DbusmockBluez::OfferAcquireWrite(bool offer) {
    Control().callMethod("OfferAcquireWrite").onInterface(kControl).withArguments(offer);
}

void DbusmockBluez::ForgetToy() {
    auto adapter = sdbus::createProxy(bus_.connection(), "org.bluez", kAdapterPath);
    adapter->callMethod("RemoveDevice")
        .onInterface("org.bluez.Adapter1")
        .withArguments(sdbus::ObjectPath(kToyPath));
}

std::string DbusmockBluez::Log() {
    return "--- the mock's calls and signals:\n" + Contents((bus_.folder() / "mock.log").string()) +
           Contents((bus_.folder() / "mock-errors.txt").string()) +
           Contents((bus_.folder() / "bridge-errors.txt").string());
}

std::unique_ptr<BluezDouble> StartDbusmockBluez(const DoubleOptions& options) {
    // Only the radio's state carries over: the toy is unpaired and has no bridge. A test that
    // wants a bonded toy makes a DbusmockBluez itself.
    DbusmockBluez::Options o;
    o.radioOff = options.radioOff;
    return std::make_unique<DbusmockBluez>(o);
}

}  // namespace blueztest
