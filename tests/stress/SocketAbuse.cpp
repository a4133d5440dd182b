// A hostile client of the window's instance socket, for the stress script: garbage, a request cut
// short, a huge request, connections that never send, and a burst of real requests at once. Each
// prints one line of figures; the script judges them.
//   vexmo_socket_abuse SOCKET garbage | half | huge MB | idle N SECONDS | burst N
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/LocalSocket.h"

namespace {

using vexmo::platform::ConnectPrivate;
using vexmo::platform::MonotonicMs;
using vexmo::platform::PrivateConnection;

// Set from argv[1] by main before any mode runs; every connect attempt uses it.
std::string socketPath;

// A connection, waiting while the window's queue is full; -1 after timeoutMs.
int Connect(int timeoutMs = 20000) {
    // Any result other than Connected or Unsafe is retried every 5 ms until the deadline. Unsafe
    // stops at once, and its problem is printed.
    const int64_t end = MonotonicMs() + timeoutMs;
    for (;;) {
        const PrivateConnection c = ConnectPrivate(socketPath);
        if (c.result == PrivateConnection::Connected) return c.fd;
        if (c.result == PrivateConnection::Unsafe) {
            std::fprintf(stderr, "unsafe: %s\n", c.problem.c_str());
            return -1;
        }
        if (MonotonicMs() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Everything until the window closes the connection, at most timeoutMs; nullptr-safe.
std::string ReadAll(int fd, int timeoutMs, bool* closed = nullptr) {
    std::string text;
    const int64_t end = MonotonicMs() + timeoutMs;
    char buffer[4096];
    for (;;) {
        // MSG_DONTWAIT keeps recv from blocking, so only poll waits, bounded by the time left. The
        // result of poll is not checked, because the loop tries recv again either way.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // End of stream and any error other than EAGAIN or EWOULDBLOCK both count as closed. On
        // timeout the function returns what has arrived and leaves *closed as the caller set it.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            if (closed) *closed = true;
            return text;
        }
        const int64_t left = end - MonotonicMs();
        if (left <= 0) return text;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

std::string Request(const char* command) {
    // One request per line, ending in a newline, with a deadline 30 s ahead on the monotonic
    // clock; the command text is inserted as it is.
    return std::string(R"({"vexmoctl":2,"args":[")") + command + R"("],"json":true,"deadline":)" +
           std::to_string(MonotonicMs() + 30000) + "}\n";
}

int Garbage() {
    const int fd = Connect();
    if (fd < 0) return 2;
    // The (pointer, length) constructor keeps all 16 bytes, including the embedded NUL that a
    // plain C string would end at.
    const std::string junk = std::string("\x01\x02\xff\xfe{\"vexmoctl\":\0", 16) + "}}\n";
    vexmo::platform::SendAll(fd, junk, 5000);
    bool closed = false;
    const std::string answer = ReadAll(fd, 10000, &closed);
    std::printf("garbage: answer %s", answer.empty() ? "(none)\n" : answer.c_str());
    ::close(fd);
    // Exit codes, as in every mode: 0 when the figures pass, 1 when they fail, and 2 when no
    // connection could be made. Here a pass needs both the "did not understand" answer and the
    // window closing the connection.
    return answer.find("did not understand") != std::string::npos && closed ? 0 : 1;
}

int Half() {
    const int fd = Connect();
    if (fd < 0) return 2;
    const int64_t start = MonotonicMs();
    // A request cut off inside a string, with no newline. It passes only if the window closes the
    // connection within 30 s without sending any answer.
    vexmo::platform::SendAll(fd, R"({"vexmoctl":2,"args":["dpi","le)", 5000);
    bool closed = false;
    const std::string answer = ReadAll(fd, 30000, &closed);
    std::printf("half request: dropped after %.1f s, answer %s\n", (MonotonicMs() - start) / 1000.0,
                answer.empty() ? "(none)" : answer.c_str());
    ::close(fd);
    return closed && answer.empty() ? 0 : 1;
}

int Huge(long megabytes) {
    const int fd = Connect();
    if (fd < 0) return 2;
    const std::string chunk(1 << 20, 'x');
    long long sent = 0;
    const int64_t start = MonotonicMs();
    for (long i = 0; i < megabytes; ++i) {
        size_t done = 0;
        while (done < chunk.size()) {
            // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of
            // raising SIGPIPE, so the error branch below can count the bytes that went through.
            const ssize_t n = ::send(fd, chunk.data() + done, chunk.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<size_t>(n);
                sent += n;
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, 10000) <= 0) break;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                i = megabytes;  // the window closed the connection
                break;
            }
        }
    }
    std::printf("huge request of %ld MB: %lld bytes went before the window closed it (%.2f s)\n",
                megabytes, sent, (MonotonicMs() - start) / 1000.0);
    ::close(fd);
    // Passes when fewer bytes went than were asked for, meaning the window cut the request off:
    // for 100 MB, fewer than 104857600 bytes.
    return sent < megabytes * (1LL << 20) ? 0 : 1;
}

int Idle(int count, int seconds) {
    // Connections that never send, made as fast as the window's queue lets them, for the
    // whole time.
    std::vector<int> fds;
    const int64_t end = MonotonicMs() + seconds * 1000;
    while (MonotonicMs() < end) {
        // Once count connections are open, or when a connect fails, the loop sleeps 2 ms;
        // connections that are already open stay open until the time is over.
        if (static_cast<int>(fds.size()) < count) {
            const PrivateConnection c = ConnectPrivate(socketPath);
            if (c.result == PrivateConnection::Connected) {
                fds.push_back(c.fd);
                continue;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int dropped = 0;
    for (const int fd : fds) {
        char c;
        // A one-byte read that does not wait: end of stream or a hard error means the window
        // dropped the connection, and EAGAIN means it is still open. This mode always exits 0; the
        // script reads the figures.
        const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ++dropped;
        ::close(fd);
    }
    std::printf("idle: %d of %d connections made in %d s, %d of them dropped by the window\n",
                static_cast<int>(fds.size()), count, seconds, dropped);
    return 0;
}

int Burst(int count) {
    std::vector<int> fds;
    const int64_t start = MonotonicMs();
    // Each request is sent before the next connection is made, and no answer is read until all are
    // sent, so every request is outstanding at the same time. The loop stops at the first
    // connection that fails.
    for (int i = 0; i < count; ++i) {
        const int fd = Connect();
        if (fd < 0) break;
        vexmo::platform::SendAll(fd, Request("status"), 5000);
        fds.push_back(fd);
    }
    int answered = 0;
    int taken = 0;
    for (const int fd : fds) {
        const std::string answer = ReadAll(fd, 30000);
        if (answer.find("\"taken\":true") != std::string::npos) ++taken;
        if (answer.find("\"code\":0") != std::string::npos) ++answered;
        ::close(fd);
    }
    std::printf("burst: %d clients at once, %d taken, %d answered in %.2f s\n", count, taken,
                answered, (MonotonicMs() - start) / 1000.0);
    // Answers are found by substring match. It passes only if every one of the count asked for
    // answered with code 0, so a failed connect also makes it fail.
    return answered == count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: vexmo_socket_abuse SOCKET garbage|half|huge MB|idle N S|burst N\n",
                   stderr);
        return 2;
    }
    // Room for many connections on this side.
    rlimit limit{};
    // Raises the soft limit on open files to the hard limit, capped at 8192, so the idle and burst
    // modes can hold many sockets. A failure here is ignored.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    socketPath = argv[1];
    const std::string command = argv[2];
    // strtol with no error check, so text that is not a number gives 0; the fallback applies only
    // when the argument is absent.
    const auto number = [&](int i, long fallback) {
        return argc > i ? std::strtol(argv[i], nullptr, 10) : fallback;
    };
    if (command == "garbage") return Garbage();
    if (command == "half") return Half();
    // Defaults: 100 MB for huge, 1000 connections for 5 s for idle, and 200 clients for burst.
    if (command == "huge") return Huge(number(3, 100));
    if (command == "idle")
        return Idle(static_cast<int>(number(3, 1000)), static_cast<int>(number(4, 5)));
    if (command == "burst") return Burst(static_cast<int>(number(3, 200)));
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
}
