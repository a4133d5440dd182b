/*
 * Runs a reader thread that polls the FIFO together with an eventfd: start opens both and launches
 * run, and stop writes to the eventfd to wake the poll, then joins and closes both descriptors.
 * CommandLines splits what is read into lines, and its partial line ends with the thread.
 */
#include "device/hid/ControlFifoReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device/hid/CommandLines.h"

namespace vexmo::hid {

int OpenControlFifo(const std::string& path, std::string& error) {
    // EEXIST is accepted so that an existing FIFO is reused; the fstat check below rejects
    // anything else at that path.
    if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        error = path + ": not a FIFO";
        ::close(fd);
        return -1;
    }
    return fd;
}

ControlFifoReader::ControlFifoReader(std::string path, LineHandler onLine)
    : path_(std::move(path)), onLine_(std::move(onLine)) {}

ControlFifoReader::~ControlFifoReader() {
    stop();
}

bool ControlFifoReader::start() {
    // A reader that is already running is left as it is and counts as success.
    if (thread_.joinable()) return true;
    fd_ = OpenControlFifo(path_, error_);
    if (fd_ < 0) return false;
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        error_ = std::string("eventfd: ") + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

void ControlFifoReader::stop() {
    if (!thread_.joinable()) return;
    const uint64_t one = 1;
    // A nonzero eventfd count makes the poll report fds[1], which ends run.
    [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
    ::close(fd_);
    ::close(stopFd_);
    fd_ = stopFd_ = -1;
}

void ControlFifoReader::run() {
    CommandLines lines;
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop signal wins over pending input, so unread data is dropped.
        if (fds[1].revents != 0) return;
        if (fds[0].revents & (POLLERR | POLLNVAL)) return;
        char buffer[512];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        lines.feed({buffer, static_cast<size_t>(n)}, onLine_);
    }
}

}  // namespace vexmo::hid
