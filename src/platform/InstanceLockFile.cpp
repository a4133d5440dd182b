/*
 * Takes and describes the single-instance lock. claim opens the file with openOwnFile, which hands
 * back a descriptor only for this user's own regular file, then tries an exclusive flock and keeps
 * that descriptor in fd_ while the lock is held. record rewrites the holder's text in place,
 * holder reads it back and parses it, and release closes the descriptor, which drops the lock.
 */
#include "platform/InstanceLockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/LocalSocket.h"

namespace vexmo::platform {

namespace {

// holder() reads at most this many bytes, so a longer record is parsed as if cut short.
constexpr size_t kMaxRecord = 4096;

// Opens the lock file as this user's own regular file; -1 with the reason otherwise.
int openOwnFile(const std::string& path, int flags, std::string& problem, int& error) {
    // O_NOFOLLOW makes open fail with ELOOP when the file itself is a symbolic link; the 0600 mode
    // applies only when O_CREAT makes the file.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        // Open failures other than a link leave problem empty, so the caller can tell a refused
        // file from a missing or unwritable place.
        error = errno;
        if (errno == ELOOP) problem = path + " is a symbolic link";
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = path + " is not a regular file";
    } else if (st.st_uid != ::geteuid()) {
        problem = path + " belongs to user " + std::to_string(st.st_uid) + ", not to this user";
    } else {
        return fd;
    }
    error = EPERM;
    ::close(fd);
    return -1;
}

}  // namespace

InstanceLockFile::Claim InstanceLockFile::claim() {
    // Releasing first means a second claim never leaves an older descriptor, and its lock, open.
    release();
    problem_.clear();
    int error = 0;
    int fd = openOwnFile(path_, O_RDWR | O_CREAT, problem_, error);
    // A folder that cannot be written may still hold the file: a read-only descriptor locks too.
    if (fd < 0 && problem_.empty() && (error == EACCES || error == EROFS))
        fd = openOwnFile(path_, O_RDONLY, problem_, error);
    if (fd < 0) {
        // A problem already set means openOwnFile refused what it found there, such as a link or
        // another user's file.
        if (!problem_.empty()) return Claim::Refused;
        problem_ = "cannot open " + path_ + ": " + std::strerror(error);
        // Only a folder that is missing or cannot be written is no place for a lock; anything
        // else in the lock's place is refused.
        const bool nowhere = error == ENOENT || error == EACCES || error == EROFS;
        // For example, ENOENT from a missing folder gives Unavailable, while EISDIR from a folder
        // in the lock's place gives Refused.
        return nowhere ? Claim::Unavailable : Claim::Refused;
    }
    int locked;
    do {
        // LOCK_NB makes a lock held by another process fail at once with EWOULDBLOCK instead of
        // waiting; only EINTR is retried.
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        fd_ = fd;
        return Claim::Taken;
    }
    error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Claim::Held;
    problem_ = "cannot lock " + path_ + ": " + std::strerror(error);
    return Claim::Unavailable;
}

void InstanceLockFile::record(const Holder& holder) {
    if (fd_ < 0) return;
    std::string text = "pid=" + std::to_string(holder.pid) + "\nprogram=" + holder.program +
                       "\nsocket=" + holder.socketPath + "\n";
    // Emptied first so a shorter record leaves no tail of an older, longer one; any failure leaves
    // the record as far as it got.
    if (::ftruncate(fd_, 0) != 0) return;
    size_t done = 0;
    while (done < text.size()) {
        // Writing at offset done continues a partial write where it stopped, whatever the
        // descriptor's file position.
        const ssize_t n =
            ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void InstanceLockFile::release() {
    if (fd_ < 0) return;
    // The file stays: removing it would let a newcomer lock a new file while a waiter locks the
    // old one.
    ::close(fd_);
    fd_ = -1;
}

std::optional<InstanceLockFile::Holder> InstanceLockFile::holder() const {
    std::string ignored;
    int error = 0;
    const int fd = openOwnFile(path_, O_RDONLY, ignored, error);
    if (fd < 0) return std::nullopt;
    std::string text(kMaxRecord, '\0');
    size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(size);

    Holder holder;
    size_t at = 0;
    // Lines without '=' and unknown keys are skipped; a key that repeats keeps its last accepted
    // value.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // a line cut short is not taken
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "pid") {
            char* rest = nullptr;
            const long pid = std::strtol(value.c_str(), &rest, 10);
            // The whole value must be a positive number: for "12x", strtol stops at 'x' and the
            // value is dropped. The empty check stops an empty value from passing as zero digits.
            if (!value.empty() && *rest == '\0' && pid > 0) holder.pid = pid;
        } else if (key == "program") {
            if (value == "vexmo" || value == "vexmoctl") holder.program = value;
        } else if (key == "socket") {
            if (value.starts_with('/') && value.find('\0') == std::string::npos)
                holder.socketPath = value;
        }
    }
    // A record without an accepted pid counts as none, even when its program or socket was read.
    if (holder.pid == 0) return std::nullopt;
    return holder;
}

std::string HolderSocketPath(const std::optional<InstanceLockFile::Holder>& holder,
                             const std::string& socketName) {
    if (holder && !holder->socketPath.empty()) return holder->socketPath;
    // Runtime() may create the private folder in the home as a side effect when XDG_RUNTIME_DIR
    // cannot be used.
    return PrivateFolder::Runtime().path() + "/" + socketName;
}

}  // namespace vexmo::platform
