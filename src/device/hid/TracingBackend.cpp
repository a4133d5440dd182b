/*
 * Wraps each device the inner backend opens in a TracingDevice. The wrapper forwards every call
 * and, after each successful set, get or read, passes the bytes to the one TraceSink shared by the
 * backend and all its devices. The sink stamps each line with milliseconds since its own
 * construction, then writes and flushes it under a mutex, so devices on different threads never
 * interleave within a line. Devices hold the sink by shared_ptr, so they keep tracing after the
 * backend is gone. enumerate passes straight through.
 */
#include "device/hid/TracingBackend.h"

#include <cstdio>
#include <mutex>

#include "device/hid/ReportTrace.h"

namespace vexmo::hid {

// The trace file, shared by the backend and its devices; only successful transfers are written.
class TraceSink {
public:
    // "a" appends and glibc's "e" sets close-on-exec. A failed fopen leaves file_ null, and every
    // write is then skipped.
    TraceSink(const std::string& file, const Clock& clock)
        : file_(std::fopen(file.c_str(), "ae")),
          owned_(true),
          clock_(clock),
          startMs_(clock.nowMs()) {}
    // A borrowed stream is never closed here.
    TraceSink(std::FILE* stream, const Clock& clock)
        : file_(stream), owned_(false), clock_(clock), startMs_(clock.nowMs()) {}
    ~TraceSink() {
        if (file_ && owned_) std::fclose(file_);
    }
    TraceSink(const TraceSink&) = delete;
    TraceSink& operator=(const TraceSink&) = delete;

    bool open() const { return file_ != nullptr; }

    void write(ReportDirection direction, uint16_t product, std::span<const uint8_t> bytes) {
        if (!file_) return;
        // The line is formatted outside the lock; only the write and flush are serialized.
        const std::string line =
            formatTraceLine(clock_.nowMs() - startMs_, direction, product, bytes) + "\n";
        std::lock_guard lock(mutex_);
        std::fputs(line.c_str(), file_);
        // Flushing after each line keeps every traced report in the file even if the process dies
        // later.
        std::fflush(file_);
    }

private:
    std::mutex mutex_;
    std::FILE* file_;
    const bool owned_;
    const Clock& clock_;
    const int64_t startMs_;
};

namespace {

class TracingDevice final : public Device {
public:
    TracingDevice(std::unique_ptr<Device> inner, std::shared_ptr<TraceSink> sink)
        : inner_(std::move(inner)), sink_(std::move(sink)) {}

    const InterfaceInfo& info() const override { return inner_->info(); }

    bool setFeature(std::span<const uint8_t> report) override {
        const bool ok = inner_->setFeature(report);
        if (ok) sink_->write(ReportDirection::Set, info().product, report);
        return ok;
    }

    bool getFeature(std::span<uint8_t> report) override {
        const bool ok = inner_->getFeature(report);
        // The whole buffer is traced, since getFeature returns no length.
        if (ok) sink_->write(ReportDirection::Get, info().product, report);
        return ok;
    }

    int readInput(std::span<uint8_t> buffer) override {
        const int n = inner_->readInput(buffer);
        // Only the n bytes actually read are traced, not the whole buffer.
        if (n > 0) sink_->write(ReportDirection::In, info().product, buffer.first(n));
        return n;
    }

    void interrupt() override { inner_->interrupt(); }

private:
    std::unique_ptr<Device> inner_;
    std::shared_ptr<TraceSink> sink_;
};

}  // namespace

TracingBackend::TracingBackend(HidBackend& inner, const std::string& file, const Clock& clock)
    : inner_(inner), sink_(std::make_shared<TraceSink>(file, clock)) {}

TracingBackend::TracingBackend(std::unique_ptr<HidBackend> inner, const std::string& file,
                               const Clock& clock)
    : owned_(std::move(inner)), inner_(*owned_), sink_(std::make_shared<TraceSink>(file, clock)) {}

TracingBackend::TracingBackend(HidBackend& inner, std::FILE* stream, const Clock& clock)
    : inner_(inner), sink_(std::make_shared<TraceSink>(stream, clock)) {}

TracingBackend::~TracingBackend() = default;

bool TracingBackend::tracing() const {
    return sink_->open();
}

std::vector<InterfaceInfo> TracingBackend::enumerate() {
    return inner_.enumerate();
}

std::unique_ptr<Device> TracingBackend::open(const std::string& path) {
    std::unique_ptr<Device> device = inner_.open(path);
    if (!device) return nullptr;
    // Every device shares the backend's sink, which is what lets its lines outlive the backend.
    return std::make_unique<TracingDevice>(std::move(device), sink_);
}

}  // namespace vexmo::hid
