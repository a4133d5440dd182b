// Unix sockets that only this user can reach: they lie in a folder of this user's that nobody
// else may enter (the runtime folder $XDG_RUNTIME_DIR, or without one a private folder in the
// home, never the shared /tmp), and both ends check that the other is a process of this user.
// Folders and sockets are checked for owner and mode before use and then reached through the
// opened folder, so nothing can be swapped in between, whatever the length of the folder's path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexmo::platform {

// An opened folder that passed the checks, or the reason it did not.
class PrivateFolder {
public:
    // $XDG_RUNTIME_DIR when it is set and private; otherwise (with the reason it was refused,
    // in problem(), when it was set) $XDG_CACHE_HOME/vexmo, by default ~/.cache/vexmo, made with
    // mode 0700 when missing.
    static PrivateFolder Runtime();
    // The existing folder at path.
    static PrivateFolder Existing(const std::string& path);

    PrivateFolder() = default;
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    ~PrivateFolder();

    bool usable() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // Why the folder cannot be used, or why the runtime folder gave way to the private one.
    const std::string& problem() const { return problem_; }
    // An address of the entry `name` for bind and connect, through the opened folder.
    std::string entry(const std::string& name) const;
    int fd() const { return fd_; }

private:
    // Checks the folder open on fd (taken); problem_ says why it fails.
    bool Check(int fd);

    int fd_ = -1;
    std::string path_;
    std::string problem_;
};

// A non-blocking listening socket `name` in the folder, readable and writable by this user
// only; one left by a server that ended is replaced. -1 with *problem when none can be made.
int ListenPrivate(const PrivateFolder& folder, const std::string& name, int backlog,
                  std::string* problem);

struct PrivateConnection {
    enum Result {
        Connected,
        NoServer,  // nothing listens there
        Busy,      // the server's queue is full: try again shortly
        Unsafe,    // folder, socket or server is not this user's own: see problem
    } result = NoServer;
    int fd = -1;  // non-blocking; the caller closes it
    std::string problem;
};
// Connects to the socket at path after checking its folder and itself.
PrivateConnection ConnectPrivate(const std::string& socketPath);

// True when the process at the other end of the connected socket runs as this user.
bool PeerIsThisUser(int fd);
// Waits until fd is ready for the events; false on timeout or error. A negative timeout waits
// without end.
bool WaitFor(int fd, short events, int timeoutMs);
// Writes all of data, waiting at most timeoutMs whenever the socket is full; false when the
// peer has gone or the time ran out.
bool SendAll(int fd, std::string_view data, int timeoutMs);
// How many more file descriptors this process may open (its limit less those open); 0 when
// that cannot be told.
int FreeDescriptors();
// Milliseconds on the machine's monotonic clock, the same in every process: deadlines that
// programs hand each other are on it.
int64_t MonotonicMs();

}  // namespace vexmo::platform
