// Shown when the user guide's link finds no program to open the guide: it says so and gives the
// guide's path in a field the user can select and copy (typing does not change it).
#pragma once

#include <memory>
#include <string>

#include "base/LanguageTable.h"
#include "platform/EditField.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

class CGuideLocationDlg : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 140;
    static constexpr int kTitleId = 2012;
    static constexpr int kMessageId = 2013;
    static constexpr int kPathId = 2017;
    static constexpr int kOkId = 2010;
    static constexpr int kTitleText = 431;
    static constexpr int kMessageText = 481;

    // path: the guide's absolute path.
    CGuideLocationDlg(const LanguageTable& language, std::string path);

    void CreateControls(const Rect& client) override;

protected:
    void OnEnter() override { Finish(kOk); }
    void OnEscape() override { Finish(kCancel); }
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;
    void onEditChanged(int editId) override;

private:
    const LanguageTable& language_;
    Text path_;
    std::unique_ptr<platform::EditField> edit_;
};

}  // namespace vexmo
