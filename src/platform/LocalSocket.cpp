/*
 * Implements the private folder and socket helpers. PrivateFolder opens a folder, checks that it
 * is a folder owned by this user with no group or other permission bits, and keeps its descriptor.
 * ListenPrivate and ConnectPrivate stat and unlink entries relative to that descriptor, and bind
 * or connect through the address entry() gives, which goes through /proc/self/fd when it can.
 * ConnectPrivate then checks the listening peer's user. WaitFor, SendAll, FreeDescriptors and
 * MonotonicMs serve the non-blocking descriptors these calls return.
 */
#include "platform/LocalSocket.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vexmo::platform {

namespace {

std::string octal(unsigned mode) {
    char text[8];
    // Only the permission bits, as four octal digits: a mode of 040755 prints as 0755.
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

// The user's home: $HOME when it is an absolute path, else the account's.
std::string homeFolder() {
    // A relative or empty $HOME is passed over in favour of the account's entry; the result is
    // empty when neither is absolute.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
    if (const passwd* account = ::getpwuid(::geteuid());
        account != nullptr && account->pw_dir != nullptr && *account->pw_dir == '/')
        return account->pw_dir;
    return {};
}

// Creates every missing folder of path with mode 0700.
void makeFolders(const std::string& path) {
    // Each prefix ending at a slash is made in turn, starting after the leading one. For
    // "/home/u/.cache/vexmo" it tries /home, /home/u and /home/u/.cache, then the full path.
    // Errors such as EEXIST are ignored; the open and Check that follow decide.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

bool fitsAddress(const std::string& address) {
    // Strictly shorter, leaving room for the terminating NUL in sun_path.
    return address.size() < sizeof(sockaddr_un::sun_path);
}

sockaddr_un unixAddress(const std::string& address) {
    // Value-initialized, so the copied address ends with a NUL; callers check fitsAddress first.
    sockaddr_un out{};
    out.sun_family = AF_UNIX;
    std::memcpy(out.sun_path, address.data(), address.size());
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PrivateFolder

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      problem_(std::move(other.problem_)) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
    if (this != &other) {
        // The moved-from folder is left with -1, so its destructor does not close the descriptor
        // now owned here.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

PrivateFolder::~PrivateFolder() {
    if (fd_ >= 0) ::close(fd_);
}

PrivateFolder PrivateFolder::Existing(const std::string& path) {
    PrivateFolder folder;
    // path_ is set even on failure, so path() and problem() name the folder that was asked for.
    folder.path_ = path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        folder.problem_ = "cannot open the folder " + path + ": " + std::strerror(errno);
    } else if (folder.Check(fd)) {
        folder.fd_ = fd;
    } else {
        ::close(fd);
    }
    return folder;
}

bool PrivateFolder::Check(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        problem_ = path_ + " is not a folder";
    } else if (st.st_uid != ::geteuid()) {
        problem_ = "the folder " + path_ + " belongs to user " + std::to_string(st.st_uid) +
                   ", not to this user";
    } else if ((st.st_mode & 077) != 0) {
        // Any group or other permission bit refuses the folder: mode 0755 masked with 077 leaves
        // 055, not zero.
        problem_ = "the folder " + path_ + " is open to other users (mode " + octal(st.st_mode) +
                   "); make it private with: chmod 700 " + path_;
    } else {
        return true;
    }
    return false;
}

PrivateFolder PrivateFolder::Runtime() {
    std::string refused;
    // An empty XDG_RUNTIME_DIR is treated as unset and leaves no reason behind.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        if (*runtime == '/') {
            PrivateFolder folder = Existing(runtime);
            if (folder.usable()) return folder;
            // The reason is kept to explain the fallback in problem(); it does not stop the
            // fallback.
            refused = folder.problem();
        } else {
            refused = std::string("XDG_RUNTIME_DIR (") + runtime + ") is not an absolute path";
        }
    }
    // A folder of the user's own in the home, never one in the shared /tmp that another user
    // could have made first.
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        base = cache;
    } else if (const std::string home = homeFolder(); !home.empty()) {
        base = home + "/.cache";
    }
    PrivateFolder folder;
    if (base.empty()) {
        folder.problem_ = "no runtime folder: neither XDG_RUNTIME_DIR nor a home folder is known";
    } else {
        // Trailing slashes are cut so no double slash comes before vexmo.
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        folder.path_ = base + "/vexmo";
        makeFolders(folder.path_);
        // O_NOFOLLOW makes a symbolic link in vexmo's place fail to open rather than lead
        // elsewhere; Check then vets the owner and mode of what was opened.
        const int fd =
            ::open(folder.path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            folder.problem_ =
                "cannot open the folder " + folder.path_ + ": " + std::strerror(errno);
        } else if (folder.Check(fd)) {
            folder.fd_ = fd;
        } else {
            ::close(fd);
        }
    }
    // With a refused runtime folder, problem() is set even when the fallback is usable, so
    // usable(), not an empty problem(), tells whether the folder can be used.
    if (!refused.empty())
        folder.problem_ = "the runtime folder is refused: " + refused +
                          (folder.usable() ? "; using " + folder.path_ : "; " + folder.problem_);
    return folder;
}

std::string PrivateFolder::entry(const std::string& name) const {
    // Through the opened folder when /proc shows it: no path swapped since the check, and no
    // limit on the folder path's length.
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(fd_) + "/" + name;
    // The /proc form is used only with an open descriptor, a searchable /proc/self/fd and an
    // address that fits. The plain path that follows may be too long, which callers check with
    // fitsAddress.
    if (fd_ >= 0 && ::access("/proc/self/fd", X_OK) == 0 && fitsAddress(viaDescriptor))
        return viaDescriptor;
    return path_ + "/" + name;
}

// ---------------------------------------------------------------------------------------------
// Sockets

int ListenPrivate(const PrivateFolder& folder, const std::string& name, int backlog,
                  std::string* problem) {
    // Stores the reason only when the caller asked for it, and always yields -1.
    const auto fail = [problem](std::string why) {
        if (problem != nullptr) *problem = std::move(why);
        return -1;
    };
    if (!folder.usable()) return fail(folder.problem());
    const std::string address = folder.entry(name);
    // shown is the path for messages; address may be the /proc form.
    const std::string shown = folder.path() + "/" + name;
    if (!fitsAddress(address)) return fail("the socket path " + shown + " is too long");
    // One left by a server that ended (only one server can hold the lock that leads here).
    struct stat st {};
    // The entry is looked at through the folder's descriptor without following links. A socket
    // there is removed so bind can take the name; anything else is refused.
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISSOCK(st.st_mode)) return fail(shown + " exists and is not a socket");
        ::unlinkat(folder.fd(), name.c_str(), 0);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(std::string("cannot make a socket: ") + std::strerror(errno));
    const sockaddr_un sa = unixAddress(address);
    // The mode is set to 0600 after bind and before listen, so no connection can be made before it
    // is restricted.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
        ::fchmodat(folder.fd(), name.c_str(), 0600, 0) != 0 || ::listen(fd, backlog) != 0) {
        // errno is copied before close, which may change it.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail("cannot listen on " + shown + ": " + why);
    }
    return fd;
}

PrivateConnection ConnectPrivate(const std::string& socketPath) {
    PrivateConnection out;
    const size_t slash = socketPath.rfind('/');
    // A path with no slash, or one ending in a slash, has no entry name: "/run/u/" is refused as
    // Unsafe.
    if (slash == std::string::npos || slash + 1 >= socketPath.size()) {
        out.result = PrivateConnection::Unsafe;
        out.problem = socketPath + " is not a socket path";
        return out;
    }
    const std::string name = socketPath.substr(slash + 1);
    const PrivateFolder folder =
        PrivateFolder::Existing(slash == 0 ? "/" : socketPath.substr(0, slash));
    if (!folder.usable()) {
        out.result = PrivateConnection::Unsafe;
        out.problem = folder.problem();
        return out;
    }
    struct stat st {};
    // With no entry at all the result stays at the default NoServer with no problem text, as it
    // also does when socket() fails below.
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return out;
    if (!S_ISSOCK(st.st_mode)) {
        out.result = PrivateConnection::Unsafe;
        out.problem = socketPath + " is not a socket";
        return out;
    }
    // Beyond its folder's checks, the socket itself must belong to this user and be closed to
    // group and others.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        out.result = PrivateConnection::Unsafe;
        out.problem = "the socket " + socketPath + " is not this user's own (user " +
                      std::to_string(st.st_uid) + ", mode " + octal(st.st_mode) + ")";
        return out;
    }
    const std::string address = folder.entry(name);
    if (!fitsAddress(address)) {
        out.result = PrivateConnection::Unsafe;
        out.problem = "the socket path " + socketPath + " is too long";
        return out;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return out;
    const sockaddr_un sa = unixAddress(address);
    int connected;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        // On a non-blocking Unix socket, EAGAIN means the listener's queue is full, hence Busy.
        // Other errors, such as ECONNREFUSED from a socket nobody listens on, give NoServer.
        out.result = errno == EAGAIN ? PrivateConnection::Busy : PrivateConnection::NoServer;
        ::close(fd);
        return out;
    }
    // The peer's user can be asked only once connected.
    if (!PeerIsThisUser(fd)) {
        ::close(fd);
        out.result = PrivateConnection::Unsafe;
        out.problem = "the program serving " + socketPath + " runs as another user";
        return out;
    }
    out.result = PrivateConnection::Connected;
    out.fd = fd;
    return out;
}

bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the credentials the peer had when it made its end; a short answer counts
    // as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

bool WaitFor(int fd, short events, int timeoutMs) {
    // end is used only for a non-negative timeout; -1 makes poll wait without end.
    const int64_t end = MonotonicMs() + timeoutMs;
    for (;;) {
        // Recomputed after each EINTR so the total wait stays within the timeout: with 500 ms and
        // an interruption after 200 ms, poll gets 300 ms.
        const int64_t left = timeoutMs < 0 ? -1 : std::max<int64_t>(end - MonotonicMs(), 0);
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        // Only the asked-for events count: POLLHUP or POLLERR alone gives false.
        return n == 1 && (p.revents & events) != 0;
    }
}

bool SendAll(int fd, std::string_view data, int timeoutMs) {
    size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The timeout applies to each wait for room, not to the whole send.
            if (!WaitFor(fd, POLLOUT, timeoutMs)) return false;
        } else {
            // A send of 0 bytes or any other error gives false; how much was already sent is not
            // reported.
            return false;
        }
    }
    return true;
}

int FreeDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return 0;
    // Entries starting with '.' are skipped, which drops . and ..; starting at -1 discounts the
    // descriptor opendir holds. With a limit of 1024 and 13 numbered entries, open is 12 and 1012
    // are free.
    long open = -1;  // the folder's own descriptor is not counted
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.') ++open;
    }
    ::closedir(folder);
    const long long free = static_cast<long long>(limit.rlim_cur) - open;
    // Clamped to fit an int: an unlimited limit would not fit otherwise, and more open descriptors
    // than the limit gives 0.
    return static_cast<int>(std::clamp<long long>(free, 0, 1 << 30));
}

int64_t MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds are truncated to whole milliseconds: 5 s and 999999999 ns give 5999.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace vexmo::platform
