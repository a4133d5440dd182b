/*
 * Sends reports through the link's preferred feature handle: SendReport sends what the caller
 * built in the buffer, while QueryStatus and SendRestore first build their own command in that
 * same buffer, overwriting any report built but not yet sent.
 */
#include "device/ReportSender.h"

namespace vexmo {

bool ReportSender::SendReport() {
    hid::Device* device = link_.sendHandle();
    if (!device) return false;
    const bool ok = device->setFeature(buffer_.bytes());
    // Set even when setFeature fails, so sent() tells that a send was tried.
    sent_ = true;
    return ok;
}

bool ReportSender::SendStatusQuery(hid::Device& device) {
    buffer_.Begin(command::kStatus, 0x00, 0x00);
    return device.setFeature(buffer_.bytes());
}

std::optional<Report> ReportSender::QueryStatus() {
    hid::Device* device = link_.sendHandle();
    if (!device) return std::nullopt;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!SendStatusQuery(*device)) return std::nullopt;
        clock_.sleepMs(kStatusWaitMs);
        auto bytes = buffer_.bytes();
        std::fill(bytes.begin() + 1, bytes.end(), 0xFF);
        bytes[0] = ReportBuffer::kReportId;
        if (!device->getFeature(bytes)) return std::nullopt;
        // Byte 6 at 0 means no reply yet, so the query is sent once more.
        if (bytes[6] != 0) {
            Report reply;
            std::copy(bytes.begin(), bytes.end(), reply.begin());
            return reply;
        }
    }
    return std::nullopt;
}

bool ReportSender::SendRestore() {
    hid::Device* device = link_.featureHandle(1);
    if (!device) return false;
    const uint8_t byte1 = link_.featureHandle(0) ? 0x00 : 0x01;
    buffer_.Begin(command::kRestore, 0x01, 0x01, byte1);
    buffer_[7] = 0xFF;
    return device->setFeature(buffer_.bytes());
}

}  // namespace vexmo
