#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "backends/bluez/BluezObjects.h"
#include "backends/bluez/WriteLane.h"
#include "engine/Result.h"

namespace backends {

// One device as a scan reports it.
struct DeviceReport {
    std::string address;
    std::string name;
    int rssi = 0;
    std::vector<std::string> services;
    std::vector<std::uint8_t> advertisement;
};

// What the Bluetooth LE central does on BlueZ's D-Bus API. Lives on the bus loop's thread
// and is only called there; every call is asynchronous and every callback runs on that
// thread too (the central hands them to the main thread).
class BluezClient {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const std::string& text)>;

    struct ConnectCallbacks {
        Done connected;
        std::function<void(const std::string& service)> service;
        std::function<void(const std::string& service, const std::string& characteristic)>
            characteristic;
        Done dropped;
    };

    // `bus` may be null (no bus): the adapter then counts as absent. `onPowered` follows the
    // adapter's Powered; `onError` receives every failure text.
    // `whenWritable(fd, ready)` runs `ready` once the socket can take another packet; `wake()`,
    // safe from any thread, makes the bus loop look again at what it waits for.
    BluezClient(sdbus::IConnection* bus, std::string adapterName,
                std::function<void(bool)> onPowered, Failure onError,
                std::function<void(int fd, Done ready)> whenWritable, Done wake);
    ~BluezClient();
    BluezClient(const BluezClient&) = delete;
    BluezClient& operator=(const BluezClient&) = delete;

    // done(ok) when the adapter is there and on, else done(why not).
    void Start(std::function<void(engine::Result<>)> done);
    void Stop();
    void Scan(std::function<void(const DeviceReport&)> report);
    void StopScan();
    // The device reported first among those known when a scan starts; the rest by signal.
    void Prefer(std::string address) { preferred_ = std::move(address); }
    void Connect(const std::string& address, ConnectCallbacks callbacks);
    void Disconnect(const std::string& address, Done done);
    void Subscribe(const std::string& address, const std::string& service,
                   const std::string& characteristic, std::function<void(const Bytes&)> notify);
    void Unsubscribe(const std::string& address);
    // Returns the characteristic's lane, through which the app's thread may write without
    // response itself once it opens; none when the write was refused.
    std::shared_ptr<WriteLane> Write(const std::string& address, const std::string& service,
                                     const std::string& characteristic, Bytes data,
                                     bool withResponse, Done written);
    void SetPowered(bool on);

  private:
    struct PendingWrite {
        Bytes data;
        bool withResponse = false;
        Done written;
    };
    // How writes to one characteristic go out: on an acquired socket when BlueZ offers one.
    struct WriteChannel {
        enum class State { Unknown, Acquiring, Acquired, Unavailable };
        State state = State::Unknown;
        bool blocked = false;  // the socket is full; waiting until it drains
        std::deque<PendingWrite> waiting;
        // Holds the acquired socket and counts the WriteValue calls awaiting their reply; lets
        // the app's thread write itself while nothing waits here.
        std::shared_ptr<WriteLane> lane;
    };
    struct Link {
        std::uint64_t id = 0;
        std::string address;
        std::string path;
        ConnectCallbacks callbacks;
        bool connected = false;
        bool discovered = false;
        std::string notifyPath;
        std::function<void(const Bytes&)> notify;
        std::map<std::string, WriteChannel> writes;
    };

    void Load();
    void Watch();
    void ReadTree();
    void WhenLoaded(std::function<void()> work);
    void OnInterfacesAdded(sdbus::Message& message);
    void OnInterfacesRemoved(sdbus::Message& message);
    void OnPropertiesChanged(sdbus::Message& message);
    void OnOwnerChanged(sdbus::Message& message);
    void UpdatePowered();
    void Report(const std::string& path);
    void ReportAll();
    void StartDiscovery();
    void MarkConnected();
    void Discover();
    void DropAfterAdapterCheck();
    void Drop();
    void CloseLink();
    bool Linked(const std::string& address) const;
    void Send(const std::string& path, PendingWrite write);
    void Flush(const std::string& path);
    void FlushQueue(const std::string& path);
    // Opens the lane when writes may take the short way, else closes it.
    void UpdateLane(const std::string& path);
    void Acquire(const std::string& path);
    // False when the socket is full: the write stays first in line.
    bool Transmit(const std::string& path, PendingWrite& write);
    void WriteValue(const std::string& path, PendingWrite write);
    // Any thread: starts a WriteValue call, whose reply comes on the bus thread; false when it
    // could not be started.
    bool CallWriteValue(sdbus::IProxy& proxy, std::uint64_t linkId, const std::string& path,
                        const std::shared_ptr<WriteLane>& lane, const Bytes& data,
                        bool withResponse, const Done& written);
    bool CanAcquire(const std::string& path) const;
    sdbus::IProxy& Proxy(const std::string& path);

    sdbus::IConnection* bus_;
    std::string adapterName_;
    std::function<void(bool)> onPowered_;
    Failure onError_;
    std::function<void(int, Done)> whenWritable_;
    Done wake_;
    BluezObjects objects_;
    std::vector<sdbus::Slot> matches_;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> proxies_;
    bool loaded_ = false;
    std::vector<std::function<void()>> afterLoad_;
    std::optional<bool> lastPowered_;

    bool started_ = false;
    std::string adapter_;
    bool scanning_ = false;
    bool discovering_ = false;
    std::function<void(const DeviceReport&)> report_;
    std::string preferred_;
    std::optional<Link> link_;
    std::uint64_t lastLinkId_ = 0;
};

}  // namespace backends
