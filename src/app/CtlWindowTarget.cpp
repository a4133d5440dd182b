#include "app/CtlWindowTarget.h"

#include "app/CVexmoDlg.h"
#include "ctl/CtlProtocol.h"
#include "performance/StorePageInProfile.h"
#include "settings/ProfileMenuController.h"

namespace vexmo {

void CtlWindowTarget::Take(const std::string& line, platform::InstanceLock::Reply reply) {
    window_.RunInTurn([this, line, reply = std::move(reply)] { Serve(line, reply); });
}

void CtlWindowTarget::Serve(const std::string& line, const platform::InstanceLock::Reply& reply) {
    int64_t deadline = 0;
    bool mismatch = false;
    const std::optional<CtlRequest> request = DecodeRequest(line, &mismatch, &deadline);
    if (!request) {
        reply(EncodeReply(RequestRefusal(mismatch)));
        return;
    }
    // The tool gives up when the deadline passes without word that its request was taken. The
    // word goes first and the clock is read after it: a request still carried out was announced
    // in time, and one the tool gave up on (or that has no tool left to tell) is not.
    const bool told = reply.note(EncodeTaken());
    if (!told || (deadline != 0 && platform::services().sharedClockMs() >= deadline)) {
        reply(EncodeReply({kCtlNoAnswer,
                           {},
                           "vexmoctl: the request came after its deadline and was not carried "
                           "out\n"}));
        return;
    }
    reply(EncodeReply(RunCommand(*request, *this)));
}

ConfigModel& CtlWindowTarget::model() {
    return window_.model();
}

MacroLibrary& CtlWindowTarget::library() {
    return window_.library();
}

DeviceSession& CtlWindowTarget::session() {
    return window_.session();
}

SaveReport CtlWindowTarget::Apply(unsigned uploadGroups, bool pageWrite) {
    // As a click would: the controls show the profile, the page write where the control has
    // one, then the upload; the deferred save writes it. While the window's saves fail, the
    // tool is told so.
    window_.refreshDisplay();
    if (pageWrite) StorePageInProfile(window_.model(), window_.display());
    window_.SettingsChanged(uploadGroups);
    return window_.failingSave();
}

SaveReport CtlWindowTarget::ProfileImported(int slot) {
    // The window's own import from here on: saved, shown, and sent when it is the current one.
    return window_.profileMenu().TakeImported(slot);
}

SaveReport CtlWindowTarget::Restore() {
    window_.session().RestoreFactorySettings();
    window_.armDeferredSave();
    return window_.failingSave();
}

}  // namespace vexmo
