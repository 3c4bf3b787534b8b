#include "main/wiring/CrashReport.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>

#include <unistd.h>

#include "core/ServiceRegistry.h"
#include "core/exceptions/ExceptionHandlingService.h"
#include "engine/Log.h"

namespace kelvan {

namespace {

constexpr std::chrono::seconds kMailWait{3};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<bool> reporting{false};

// Logs once, then waits for the mail: a second fault while reporting ends at once.
void Report(const std::string& what) {
    if (reporting.exchange(true)) return;
    engine::Debug::Write(engine::LogLevel::Exception, what);
    using Corvax::Core::ExceptionHandling::ExceptionHandlingService;
    using Corvax::Core::ExceptionHandling::IExceptionHandlingService;
    auto* service = dynamic_cast<ExceptionHandlingService*>(
        Corvax::Core::ServiceRegistry::instance().GetService<IExceptionHandlingService>());
    if (service) service->Flush(kMailWait);
}

// Not async-signal-safe, as a last try: the process is lost either way. Should the fault have
// struck inside the log or the mail queue, the alarm ends the wait.
void OnFatalSignal(int signal) {
    alarm(static_cast<unsigned>(kMailWait.count()) + 2);
    Report("Fatal signal " + std::to_string(signal));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnTerminate() {
    std::string what = "Uncaught exception";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
    }
    Report(what);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

int RunReportingCrashes(const std::function<int()>& run) {
    const std::terminate_handler previousTerminate = std::set_terminate(&OnTerminate);
    using Handler = void (*)(int);
    Handler previous[std::size(kFatalSignals)];
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        previous[i] = std::signal(kFatalSignals[i], &OnFatalSignal);
    try {
        const int status = run();
        // A normal end gives the handlers back to whoever had them.
        for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
            std::signal(kFatalSignals[i], previous[i]);
        std::set_terminate(previousTerminate);
        return status;
    } catch (const std::exception& e) {
        Report(std::string("Uncaught exception: ") + e.what());
    } catch (...) {
        Report("Uncaught exception");
    }
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace kelvan
