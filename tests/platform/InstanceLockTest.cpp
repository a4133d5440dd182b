// The single-instance lock and its socket: a lock held by flock beside the data (a file left by a
// crash locks nobody out, a holder is seen whatever the environment), sockets only in folders of
// this user's that nobody else may enter, and a server that drops what it should not serve.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "common/ScopedEnv.h"
#include "platform/InstanceLockFile.h"
#include "platform/InstancePaths.h"
#include "platform/LocalSocket.h"
#include "platform/QtTestApp.h"
#include "platform/qt/QtServices.h"
#include "settings/TestFiles.h"

namespace vexmo::platform {
namespace {

using test::TempDir;
using test::writeBytes;
namespace fs = std::filesystem;

constexpr const char* kName = "20210610 Mouse 33XX";
constexpr uid_t kOtherUser = 12345;

using vexmo::testing::ScopedEnv;

bool isRoot() {
    return ::geteuid() == 0;
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void makeFolder(const std::string& path, mode_t mode) {
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
}

// A socket bound at path by hand, as any program could make one.
int bindSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    EXPECT_EQ(::listen(fd, 4), 0);
    return fd;
}

// Reads until the end of the stream; false when the peer is still there after a while.
bool SeesEnd(int fd) {
    char buffer[4096];
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The lock file

// Whatever a crash left in the lock file, even a record naming a live process, the lock is free:
// only a process that holds it locks others out.
TEST(InstanceLockFile, AFileLeftByACrashLocksNobodyOut) {
    TempDir dir;
    const std::string path = InstanceLockPath(dir.dir(), kName);
    EXPECT_EQ(path, dir.dir() + "20210610_Mouse_33XX.lock");
    const std::pair<const char*, std::string> leftovers[] = {
        {"empty", ""},
        {"garbage", std::string("\0\xff\xfe garbage", 12)},
        {"an earlier lock's record", "4242\nvexmo\nhost\n"},
        {"a record naming a live process",
         "pid=" + std::to_string(::getpid()) + "\nprogram=vexmo\nsocket=/nowhere\n"},
    };
    for (const auto& [what, text] : leftovers) {
        SCOPED_TRACE(what);
        writeBytes(path, text);
        InstanceLockFile lock(path);
        EXPECT_EQ(lock.claim(), InstanceLockFile::Claim::Taken);
    }
}

TEST(InstanceLockFile, HeldUntilItsHolderEndsAndNamedByItsRecord) {
    TempDir dir;
    const std::string path = InstanceLockPath(dir.dir(), kName);
    {
        InstanceLockFile first(path);
        ASSERT_EQ(first.claim(), InstanceLockFile::Claim::Taken);
        first.record({4242, "vexmo", "/run/user/1000/x.socket"});
        InstanceLockFile second(path);
        EXPECT_EQ(second.claim(), InstanceLockFile::Claim::Held);
        const auto holder = second.holder();
        ASSERT_TRUE(holder.has_value());
        EXPECT_EQ(holder->pid, 4242);
        EXPECT_EQ(holder->program, "vexmo");
        EXPECT_EQ(holder->socketPath, "/run/user/1000/x.socket");
    }
    // A holder in another process, killed: the kernel lets the lock go with it.
    QProcess holder;
    // flock(1) without forking: the one process that holds the lock becomes `sleep`.
    holder.start("flock", {"-x", "-F", QString::fromStdString(path), "sleep", "60"});
    ASSERT_TRUE(holder.waitForStarted());
    InstanceLockFile lock(path);
    bool held = false;
    for (int i = 0; i < 3000 && !held; ++i) {
        held = lock.claim() == InstanceLockFile::Claim::Held;
        if (!held) {
            lock.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(held);
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(lock.claim(), InstanceLockFile::Claim::Taken);
}

TEST(InstanceLockFile, ARecordCutShortOrForeignNamesNobody) {
    TempDir dir;
    const std::string path = dir.file("x.lock");
    for (const char* text : {"", "pid=12", "pid=x\nprogram=vexmo\n", "program=vexmo\nsocket=/s\n",
                             "\xff\xfe<\0p\0i\0d\0>\0"}) {
        SCOPED_TRACE(text);
        writeBytes(path, text);
        EXPECT_FALSE(InstanceLockFile(path).holder().has_value());
    }
    writeBytes(path, "pid=12\nprogram=something else\nsocket=relative\n");
    const auto holder = InstanceLockFile(path).holder();
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->program, "");
    EXPECT_EQ(holder->socketPath, "");
}

// A lock file that is not this user's own regular file is refused, never followed or shared.
TEST(InstanceLockFile, OnlyThisUsersOwnRegularFileIsUsed) {
    TempDir dir;
    const std::string path = InstanceLockPath(dir.dir(), kName);
    writeBytes(dir.file("elsewhere"), "");
    fs::create_symlink(dir.file("elsewhere"), path);
    InstanceLockFile link(path);
    EXPECT_EQ(link.claim(), InstanceLockFile::Claim::Refused);
    EXPECT_NE(link.problem().find("symbolic link"), std::string::npos) << link.problem();
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_EQ(InstanceLockFile(path).claim(), InstanceLockFile::Claim::Refused);
    fs::remove(path);
    if (isRoot()) {
        writeBytes(path, "");
        ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
        InstanceLockFile theirs(path);
        EXPECT_EQ(theirs.claim(), InstanceLockFile::Claim::Refused);
        EXPECT_NE(theirs.problem().find("belongs to user 12345"), std::string::npos);
        EXPECT_FALSE(theirs.holder().has_value());
    }
    // In a folder nobody can write, no lock file can be made, and no file written beside it.
    EXPECT_EQ(InstanceLockFile(dir.file("missing/x.lock")).claim(),
              InstanceLockFile::Claim::Unavailable);
}

// ---------------------------------------------------------------------------------------------
// The folder of the socket

TEST(PrivateFolder, TheRuntimeFolderIsUsedOnlyWhenItIsThisUsersAlone) {
    TempDir dir;
    const std::string cache = dir.dir() + "cache";
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
    makeFolder(dir.dir() + "run", 0700);
    makeFolder(dir.dir() + "open", 0755);
    makeFolder(dir.dir() + "theirs", 0700);
    if (isRoot()) {
        ASSERT_EQ(::chown((dir.dir() + "theirs").c_str(), kOtherUser, kOtherUser), 0);
    }
    struct Case {
        const char* what;
        std::optional<std::string> runtime;
        std::string folder;   // the one used
        std::string problem;  // told, when the runtime folder was refused
    };
    const std::string fallback = cache + "/vexmo";
    std::vector<Case> cases = {
        {"a private runtime folder", dir.dir() + "run", dir.dir() + "run", ""},
        {"one open to others", dir.dir() + "open", fallback, "open to other users (mode 0755)"},
        {"a relative one", "run", fallback, "not an absolute path"},
        {"none", std::nullopt, fallback, ""},
    };
    if (isRoot())
        cases.push_back(
            {"another user's", dir.dir() + "theirs", fallback, "belongs to user 12345"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime ? c.runtime->c_str() : nullptr);
        const PrivateFolder folder = PrivateFolder::Runtime();
        EXPECT_TRUE(folder.usable()) << folder.problem();
        EXPECT_EQ(folder.path(), c.folder);
        if (c.problem.empty()) {
            EXPECT_EQ(folder.problem(), "");
        } else {
            EXPECT_NE(folder.problem().find(c.problem), std::string::npos) << folder.problem();
        }
    }
    EXPECT_EQ(modeOf(fallback), 0700u);
}

// Without a runtime folder the socket goes to a folder in the home, never to the shared /tmp;
// one that is not private (made by another user, or opened up) is refused with the way out.
TEST(PrivateFolder, AFallbackFolderThatIsNotPrivateIsRefused) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    {
        ScopedEnv cacheHome("XDG_CACHE_HOME", nullptr);
        ScopedEnv home("HOME", (dir.dir() + "home").c_str());
        EXPECT_EQ(PrivateFolder::Runtime().path(), dir.dir() + "home/.cache/vexmo");
        EXPECT_EQ(modeOf(dir.dir() + "home/.cache"), 0700u);
    }
    const std::string cache = dir.dir() + "cache";
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
    makeFolder(cache + "/vexmo", 0755);
    PrivateFolder opened = PrivateFolder::Runtime();
    EXPECT_FALSE(opened.usable());
    EXPECT_NE(opened.problem().find("chmod 700 " + cache + "/vexmo"), std::string::npos)
        << opened.problem();
    if (isRoot()) {
        ::chmod((cache + "/vexmo").c_str(), 0777);
        ASSERT_EQ(::chown((cache + "/vexmo").c_str(), kOtherUser, kOtherUser), 0);
        const PrivateFolder theirs = PrivateFolder::Runtime();
        EXPECT_FALSE(theirs.usable());
        EXPECT_NE(theirs.problem().find("belongs to user 12345"), std::string::npos);
        EXPECT_EQ(ListenPrivate(theirs, "x.socket", 4, nullptr), -1);
    }
}

// A socket is used only when it and its folder are this user's alone; the path of the folder
// may be longer than a socket address holds.
TEST(PrivateFolder, ConnectingChecksTheFolderAndTheSocket) {
    TempDir dir;
    const std::string deep = dir.dir() + std::string(90, 'd') + "/" + std::string(90, 'e');
    makeFolder(deep, 0700);
    std::string problem;
    const int server = ListenPrivate(PrivateFolder::Existing(deep), "s.socket", 4, &problem);
    ASSERT_GE(server, 0) << problem;
    EXPECT_EQ(modeOf(deep + "/s.socket"), 0600u);
    const PrivateConnection good = ConnectPrivate(deep + "/s.socket");
    EXPECT_EQ(good.result, PrivateConnection::Connected) << good.problem;
    ::close(good.fd);

    makeFolder(dir.dir() + "open", 0755);
    makeFolder(dir.dir() + "run", 0700);
    const int inOpen = bindSocket(dir.dir() + "open/s.socket");
    const int loose = bindSocket(dir.dir() + "run/loose.socket");
    ::chmod((dir.dir() + "run/loose.socket").c_str(), 0666);
    const int theirs = bindSocket(dir.dir() + "run/theirs.socket");
    ::chmod((dir.dir() + "run/theirs.socket").c_str(), 0600);
    if (isRoot()) {
        ASSERT_EQ(::chown((dir.dir() + "run/theirs.socket").c_str(), kOtherUser, 0), 0);
    }
    writeBytes(dir.dir() + "run/file.socket", "");
    struct Case {
        std::string path;
        PrivateConnection::Result result;
        std::string problem;
    };
    std::vector<Case> cases = {
        {dir.dir() + "open/s.socket", PrivateConnection::Unsafe, "open to other users"},
        {dir.dir() + "run/loose.socket", PrivateConnection::Unsafe, "mode 0666"},
        {dir.dir() + "run/file.socket", PrivateConnection::Unsafe, "is not a socket"},
        {dir.dir() + "run/none.socket", PrivateConnection::NoServer, ""},
    };
    if (isRoot())
        cases.push_back({dir.dir() + "run/theirs.socket", PrivateConnection::Unsafe, "user 12345"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PrivateConnection connection = ConnectPrivate(c.path);
        EXPECT_EQ(connection.result, c.result);
        EXPECT_EQ(connection.fd, -1);
        EXPECT_NE(connection.problem.find(c.problem), std::string::npos) << connection.problem;
    }
    for (const int fd : {server, inOpen, loose, theirs})
        ::close(fd);
}

// ---------------------------------------------------------------------------------------------
// The instance lock of the Qt backend

// A window that runs with a runtime folder is found by a program that has none (cron, su, ssh):
// the lock lies beside the data and names the window's socket.
TEST(QtInstanceLock, ItsHolderIsFoundWithOrWithoutTheRuntimeFolder) {
    vexmo::testing::EnsureQtApp();
    TempDir dir;
    makeFolder(dir.dir() + "run", 0700);
    ScopedEnv cacheHome("XDG_CACHE_HOME", (dir.dir() + "cache").c_str());
    const std::string config = dir.dir() + "data/config";
    fs::create_directories(config);
    qt::QtServices services;
    std::unique_ptr<InstanceLock> first;
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", (dir.dir() + "run").c_str());
        first = services.claimInstance(kName, config);
    }
    ASSERT_TRUE(first->isFirst());
    EXPECT_EQ(first->problem(), "");
    EXPECT_TRUE(fs::exists(config + "/20210610_Mouse_33XX.lock"));
    first->onRequest([](const std::string& line, InstanceLock::Reply reply) {
        reply("answer to " + line.substr(0, line.size() - 1));
    });
    const std::string runFolder = dir.dir() + "run";
    for (const char* runtime : {runFolder.c_str(), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(runtime ? "with a runtime folder" : "without one");
        ScopedEnv environment("XDG_RUNTIME_DIR", runtime);
        auto later = services.claimInstance(kName, config);
        EXPECT_FALSE(later->isFirst());
        ASSERT_TRUE(later->holder().has_value());
        EXPECT_EQ(later->holder()->pid, ::getpid());
        EXPECT_EQ(later->holder()->program, "vexmo");
        std::optional<std::string> reply;
        std::atomic<bool> done = false;
        std::thread tool([&] {
            reply = later->request("question");
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        tool.join();
        EXPECT_EQ(reply, "answer to question\n");
    }
    // Another data folder has a lock of its own.
    fs::create_directories(dir.dir() + "other/config");
    EXPECT_TRUE(services.claimInstance(kName, dir.dir() + "other/config")->isFirst());
}

class QtInstanceServer : public ::testing::Test {
protected:
    void SetUp() override {
        vexmo::testing::EnsureQtApp();
        makeFolder(dir.dir() + "run", 0700);
        fs::create_directories(dir.dir() + "config");
        runtime.emplace("XDG_RUNTIME_DIR", (dir.dir() + "run").c_str());
        services.emplace();
        first = services->claimInstance(kName, dir.dir() + "config");
        ASSERT_TRUE(first->isFirst());
        first->onRequest([this](const std::string& line, InstanceLock::Reply reply) {
            lines.push_back(line);
            waiting.push_back(std::move(reply));
        });
        socketPath =
            InstanceLockFile(InstanceLockPath(dir.dir() + "config", kName)).holder()->socketPath;
    }
    int connect() {
        const PrivateConnection c = ConnectPrivate(socketPath);
        EXPECT_EQ(c.result, PrivateConnection::Connected) << c.problem;
        return c.fd;
    }
    void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    TempDir dir;
    std::optional<ScopedEnv> runtime;
    std::optional<qt::QtServices> services;  // after the application object
    std::unique_ptr<InstanceLock> first;
    std::string socketPath;
    std::vector<std::string> lines;
    std::vector<InstanceLock::Reply> waiting;
};

// A request line longer than the window reads is refused: the connection is dropped at once and
// nothing reaches the handler. A line cut short waits (until the idle limit); the next whole line
// on another connection is served.
TEST_F(QtInstanceServer, ATooLongRequestIsDroppedUnread) {
    const int huge = connect();
    const std::string chunk(64 * 1024 + 1, 'x');
    SendAll(huge, chunk, 1000);
    EXPECT_TRUE(SeesEnd(huge));
    const int half = connect();
    SendAll(half, "{\"vexmoctl\":2,\"args\":[\"sta", 1000);
    const int whole = connect();
    SendAll(whole, "status\n", 1000);
    settle();
    EXPECT_EQ(lines, std::vector<std::string>{"status\n"});
    for (const int fd : {huge, half, whole})
        ::close(fd);
}

// Connections beyond the limit make the oldest silent ones go; a request still gets through.
TEST_F(QtInstanceServer, SilentConnectionsBeyondTheLimitGiveWay) {
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i)
        silent.push_back(connect());
    const int asking = connect();
    SendAll(asking, "status\n", 1000);
    for (int i = 0; i < 2000 && lines.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(lines, std::vector<std::string>{"status\n"});
    int dropped = 0;
    for (const int fd : silent) {
        char c;
        const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ++dropped;
    }
    EXPECT_GE(dropped, 9);  // at most 32 are served at once
    waiting.back()("fine");
    char answer[16] = {};
    ASSERT_TRUE(WaitFor(asking, POLLIN, 5000));
    EXPECT_EQ(::recv(asking, answer, sizeof answer, 0), 5);
    EXPECT_STREQ(answer, "fine\n");
    for (const int fd : silent)
        ::close(fd);
    ::close(asking);
}

// The window learns that the program that asked has gone (it gave up): nothing goes back, and
// the handler is told so before it acts. One that only stopped sending still gets its answer.
TEST_F(QtInstanceServer, AProgramThatHasGoneIsNotAnswered) {
    const int gone = connect();
    SendAll(gone, "gone\n", 1000);
    const int halfClosed = connect();
    SendAll(halfClosed, "stays\n", 1000);
    ::shutdown(halfClosed, SHUT_WR);
    settle();
    ASSERT_EQ(lines.size(), 2u);
    ::close(gone);
    settle();
    EXPECT_FALSE(waiting[0].note("taken"));
    EXPECT_TRUE(waiting[1].note("taken"));
    waiting[1]("answer");
    char answer[32] = {};
    ASSERT_TRUE(WaitFor(halfClosed, POLLIN, 5000));
    EXPECT_EQ(::recv(halfClosed, answer, sizeof answer, MSG_WAITALL), 13);
    EXPECT_STREQ(answer, "taken\nanswer\n");
    ::close(halfClosed);
}

// The file dialogs end with the program: closing them makes a running one return as cancelled.
TEST(QtFileDialogs, AnOpenFileDialogIsCancelledWhenTheProgramEnds) {
    vexmo::testing::EnsureQtApp();
    qt::QtServices services;
    TempDir dir;
    writeBytes(dir.file("a.psf"), "x");
    int closed = 0;
    QTimer::singleShot(50, [&] {
        services.closeFileDialogs();
        ++closed;
    });
    const auto chosen =
        services.openFile({u"Import", {{u"psf file", "*.psf"}}, "psf", dir.file("a.psf")});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(chosen.has_value());
    services.closeFileDialogs();  // none open: nothing happens
}

}  // namespace
}  // namespace vexmo::platform
