// The button menu with its five submenus, and the profile menu with the submenu of a profile.
#include "TextFitRegistry.h"
#include "buttons/ButtonCatalogue.h"
#include "buttons/CComboPopup.h"
#include "buttons/CSubmenuPopup.h"
#include "settings/CComboProfilePopup.h"
#include "settings/CProfileRKeyPopup.h"
#include "settings/ProfileRecord.h"

namespace vexmo::textfit {
namespace {

// Popups opened on their own (no owner), each kept until the scene ends.
struct Popups {
    std::vector<std::unique_ptr<ui::CWndPopup>> popups;
    TextFitScene scene(std::shared_ptr<Popups> self) {
        TextFitScene result{{}, self};
        for (auto& popup : popups) {
            if (!popup->exists()) return TextFitScene{};
            result.windows.push_back(popup.get());
        }
        return result;
    }
};

constexpr Rect kAt{10, 10, 600, 600};

VEXMO_TEXT_FIT_WINDOW("button menu", [](const TextFitContext& c) {
    auto scene = std::make_shared<Popups>();
    auto menu = std::make_unique<CComboPopup>(c.language);
    menu->Create(nullptr, kAt, 0, 0);
    scene->popups.push_back(std::move(menu));
    for (ButtonSubmenu which :
         {ButtonSubmenu::DpiAction, ButtonSubmenu::Multimedia, ButtonSubmenu::Office,
          ButtonSubmenu::WindowManagement, ButtonSubmenu::DpiLock}) {
        auto submenu = std::make_unique<CSubmenuPopup>(which, c.language);
        submenu->Create(nullptr, kAt, CSubmenuPopup::ChoiceMessage(which), 0);
        scene->popups.push_back(std::move(submenu));
    }
    return scene->scene(scene);
});

VEXMO_TEXT_FIT_WINDOW("profile menu", [](const TextFitContext& c) {
    auto scene = std::make_shared<Popups>();
    // The names a fresh install lists, the current one marked.
    std::array<Text, 5> names;
    for (int slot = 0; slot < 5; ++slot) {
        ProfileRecord profile;
        ResetProfile(profile, slot, c.language, 0x3325);
        names[static_cast<size_t>(slot)] = profile.value(kProfileName);
    }
    auto menu = std::make_unique<CComboProfilePopup>(
        c.language.text(10), names, CComboProfilePopup::kFirstProfileRow + 1, c.language.text(200));
    menu->Open(nullptr, QPoint(10, 10), 0);
    scene->popups.push_back(std::move(menu));
    auto submenu = std::make_unique<CProfileRKeyPopup>(c.language);
    submenu->Open(nullptr, kAt, 0);
    scene->popups.push_back(std::move(submenu));
    return scene->scene(scene);
});

}  // namespace
}  // namespace vexmo::textfit
