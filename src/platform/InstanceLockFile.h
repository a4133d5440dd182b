// The single-instance lock: flock on a file beside the data it guards. The kernel lets the lock go
// when its holder ends, however it ends, so a file left by a crash (empty, cut short, garbage)
// locks nobody out. The file's text only names the holder (process, program, socket) for those
// that find the lock taken.
#pragma once

#include <optional>
#include <string>

namespace vexmo::platform {

class InstanceLockFile {
public:
    struct Holder {
        long pid = 0;
        std::string program;     // "vexmo" or "vexmoctl"; empty when unknown
        std::string socketPath;  // where it takes requests; empty when it takes none
    };
    enum class Claim {
        Taken,        // this process holds it
        Held,         // another process holds it
        Refused,      // the file is not this user's own regular file: see problem()
        Unavailable,  // no lock file can be made (a read-only folder, where nothing can be
                      // written by anyone either)
    };

    explicit InstanceLockFile(std::string path) : path_(std::move(path)) {}
    ~InstanceLockFile() { release(); }
    InstanceLockFile(const InstanceLockFile&) = delete;
    InstanceLockFile& operator=(const InstanceLockFile&) = delete;

    // Tries once, without waiting.
    Claim claim();
    bool held() const { return fd_ >= 0; }
    // While held: names this process as the holder in the file (best effort).
    void record(const Holder& holder);
    void release();

    // The record of the file as it stands (the holder's, when another holds the lock); nothing
    // when the file has none that reads.
    std::optional<Holder> holder() const;
    const std::string& path() const { return path_; }
    // Why the lock was refused or unavailable.
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    int fd_ = -1;
    std::string problem_;
};

// Where a lock's holder takes requests: the socket its record names, or, for a holder that could
// not write its record, socketName in this user's runtime folder, where it listens then.
std::string HolderSocketPath(const std::optional<InstanceLockFile::Holder>& holder,
                             const std::string& socketName);

}  // namespace vexmo::platform
