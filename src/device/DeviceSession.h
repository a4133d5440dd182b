// The device side of the main window: discovery and readers, the report protocol, the upload,
// changes reported by the mouse, status queries and the factory restore. Everything here runs on
// the window thread except the readers, which hand over through DeviceHost::postDeviceChange.
#pragma once

#include <cstdint>

#include "base/Clock.h"
#include "device/ConfigUploader.h"
#include "device/DeviceHost.h"
#include "device/DeviceLink.h"
#include "device/ReportSender.h"

namespace vexmo {

struct ConfigModel;
class MacroLibrary;

// Battery and charging state as the mouse last reported them.
struct DeviceStatus {
    uint8_t battery = 10;   // percent
    uint8_t charging = 0;   // 0 on battery, 1 charging, 2 full
    bool reported = false;  // a status reply was taken (before it, the values are the defaults)
};

class DeviceSession {
public:
    enum class Notice { Arrival, Removal };
    enum class NoticeResult { Ignored, Handled, LastRemoved };
    // Pause before an upload the mouse refused is tried again.
    static constexpr int kRetryUploadMs = 1000;

    DeviceSession(ConfigModel& model, MacroLibrary& library, hid::HidBackend& backend, Clock& clock,
                  DeviceHost& host);

    // Start-up: notices registered, shadows primed, the mouse searched, and on a first arrival
    // its status queried and the display refreshed.
    void Start();
    // Scans, (re)opens and restarts readers; starts the health timer when connected and uploads
    // whatever differs.
    void ConnectDevices();
    // A hot-plug notice of the HID class; an arrival while both products are present with their
    // readers is ignored. LastRemoved: the mouse had been connected and no product is left,
    // whatever the notice and the order of events; the program is to end.
    NoticeResult OnDeviceChange(Notice notice);

    // A settings change: the groups are sent by the upload timer 20 ms later.
    void ScheduleUpload(unsigned groups);
    // Timer 30. Arms the deferred save for a changed profile even without a mouse; restarts the
    // timer when the mouse refused a report. Paced: the upload runs in steps on timer 31 and
    // this returns at once; while one runs, or the progress window after it is open, no other
    // starts (the groups wait, and its end starts the next).
    void UploadPending();
    // Uploads wait for the mouse on the host's timer 31 instead of in place, so that the window
    // answers while a long macro goes out.
    void PaceOnTimers() { paced_ = true; }
    // Timer 31: the next step of the upload under way, or its end.
    void OnUploadStep();
    bool uploading() const { return uploader_.uploading(); }
    // Timer 110, before the battery display: readers restarted and the status queried every 21st
    // tick.
    void OnHealthTick();
    // Message 1067: a change made with the mouse's own buttons. During an upload the shadows are
    // left alone (a report under way may cross the change); its end compares the DPI and
    // polling settings again and sends what the mouse may lack.
    void ApplyDeviceChange(uint8_t pollingCode, uint8_t levelByte);
    // Queries the status and applies a valid reply; put off to the end of an upload under way,
    // so that nothing comes between its reports.
    void QueryStatus();
    void HandleStatusReply(const Report& reply);
    // After the user confirmed: resets the mouse and the current profile (keeping its name),
    // writes that profile's file and primes the shadows once the mouse took the restore; when
    // it did not, the reset profile is uploaded instead. The caller shows the progress window.
    // An upload under way is dropped first (what it had not sent is pending again).
    void RestoreFactorySettings();
    // Shutdown: the upload under way goes out to its end, waiting in place (no window is left to
    // answer), so that the mouse never keeps half a macro; then the feature handles close.
    void CloseHandles();

    // Before the macro manager opens: the next upload refreshes the buttons' macro copies.
    void RequestMacroCopy() { uploader_.RequestMacroCopy(); }
    void PrimeShadows() { uploader_.PrimeShadows(); }

    const DeviceStatus& status() const { return status_; }
    int statusCheckCounter() const { return statusCheckCounter_; }
    void setStatusCheckCounter(int value) { statusCheckCounter_ = value; }
    DeviceLink& link() { return link_; }
    ConfigUploader& uploader() { return uploader_; }
    ReportSender& sender() { return sender_; }

private:
    // What follows an upload run: the retry, the progress window, the save, the display.
    void UploadDone(const ConfigUploader::Result& result);

    ConfigModel& model_;
    DeviceHost& host_;
    DeviceLink link_;
    ReportSender sender_;
    ConfigUploader uploader_;
    DeviceStatus status_;
    int statusCheckCounter_ = 0;
    bool hadMouse_ = false;        // a scan found the mouse since the start or the last removal
    bool profileChanged_ = false;  // a settings change waits for the upload timer
    bool paced_ = false;
    bool recheckAfterUpload_ = false;  // a change the mouse made arrived during an upload
    bool statusDue_ = false;           // a status query waits for the upload's end
    bool showingProgress_ = false;     // the progress window after an upload is open
};

// SensorId of a status reply's sensor code; 0 for a code that names no sensor.
uint16_t SensorIdOfCode(uint8_t code);

}  // namespace vexmo
