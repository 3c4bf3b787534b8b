#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace backends {

// The short way for writes without response to one characteristic of one link: the app's
// thread sends them on the acquired socket, or starts their WriteValue calls, itself instead
// of handing each one to the bus thread, while the bus thread has none of that
// characteristic's writes waiting to go first. Shared by the two threads; the bus thread opens
// and closes it, and owns the socket, which it closes only here, so that no thread ever sends
// on a closed one.
class WriteLane {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Done = std::function<void()>;
    // Starts one WriteValue call of type "command"; false when it could not be started.
    using Call = std::function<bool(const Bytes& data, const Done& written)>;

    explicit WriteLane(int mostInFlight) : mostInFlight_(mostInFlight) {}
    ~WriteLane();
    WriteLane(const WriteLane&) = delete;
    WriteLane& operator=(const WriteLane&) = delete;

    // Any thread. True once the write's call has started. False when the bus thread must take
    // the write (always one with a response): it then owes the lane a Took() for it, and every
    // later write waits behind it.
    bool TryWrite(const Bytes& data, bool withResponse, const Done& written);

    // ---- Bus thread
    // How the short way starts a call; set once, before the lane first opens.
    void SetCall(Call call);
    bool HasCall() const;
    // The acquired socket (its fd is the lane's from now on) and the longest packet it takes.
    void SetSocket(int fd, std::uint16_t mtu);
    int SocketFd() const;
    bool Fits(std::size_t size) const;
    // Sends one packet on the socket: its length, or -1 with errno set.
    long Send(const Bytes& data);
    void CloseSocket();
    // Open: writes may take the short way; closed: they go to the bus thread.
    void Open();
    void Close();
    // A write that TryWrite refused has reached the bus thread's queue.
    void Took();
    // A WriteValue call of the bus thread's own starts or one of either thread's has ended.
    void BeginCall();
    void EndCall();
    bool Full() const;

  private:
    long SendLocked(const Bytes& data);

    const int mostInFlight_;
    mutable std::mutex mutex_;
    Call call_;
    int fd_ = -1;
    std::uint16_t mtu_ = 0;
    bool open_ = false;
    int owed_ = 0;      // refused writes not yet in the bus thread's queue
    int inFlight_ = 0;  // WriteValue calls awaiting their reply, from either thread
};

}  // namespace backends
