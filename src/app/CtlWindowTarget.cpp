#include "app/CtlWindowTarget.h"

#include "app/CVexmoDlg.h"
#include "ctl/CtlProtocol.h"
#include "performance/StorePageInProfile.h"

namespace vexmo {

std::string CtlWindowTarget::Answer(const std::string& line) {
    return AnswerRequestLine(
        line, [this](const CtlRequest& request) { return RunCommand(request, *this); });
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

void CtlWindowTarget::Apply(unsigned uploadGroups, bool pageWrite) {
    // As a click would: the controls show the profile, the page write where the control has
    // one, then the upload, which arms the deferred save.
    window_.refreshDisplay();
    if (pageWrite) StorePageInProfile(window_.model(), window_.display());
    window_.SettingsChanged(uploadGroups);
}

void CtlWindowTarget::Reloaded() {
    window_.refreshDisplay();
}

void CtlWindowTarget::Restore() {
    window_.session().RestoreFactorySettings();
}

}  // namespace vexmo
