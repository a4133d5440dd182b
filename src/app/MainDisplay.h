// What the main window shows: its controls at their design positions, the collapsible sections
// of the right column, the panels and the highlighted button number behind the controls, and the
// refresh of everything from the current profile.
#pragma once

#include <QPainter>
#include <array>

#include "app/SectionLayout.h"
#include "performance/PerformancePage.h"
#include "settings/MainWindowIds.h"
#include "ui/SkinImage.h"

namespace vexmo {

struct ConfigModel;
struct DeviceStatus;
class LanguageTable;

namespace ui {
class CControlBase;
class CDlgBase;
class CBattery;
class CCheckButton;
class CColorSelectButton;
class CComboButton;
class CDPIRadioButton;
class CDPIValueShowControl;
class CPowerManageButton;
class CStaticText;
}  // namespace ui

class MainDisplay : public PerformancePage {
public:
    static constexpr int kDpiLevelsShown = 6;
    static constexpr int kDpiLevels = 8;
    static constexpr const char* kVersion = ":1.1.12";

    explicit MainDisplay(ui::CDlgBase& window);

    // Creates every control once; later calls do nothing.
    void CreateControls(const LanguageTable& language, int dpiStepCount, bool sensorOption);

    // A section header was clicked (it has toggled itself): the opening rule, visibility,
    // positions. Returns false for an identifier that is not a section header.
    bool HeaderClicked(int headerId);
    // Shows or hides the sensor option section (its header) after a sensor change.
    void SetSensorOptionShown(bool shown);
    // Every DPI value display takes the sensor's step count as its maximum.
    void SetDpiMaximum(int stepCount);

    // The mouse picture, drawn once into the window's background when that is loaded.
    void PaintFixedPictures(QPainter& painter);
    // Panels and the highlighted number (over the mouse picture), painted under the controls.
    void PaintContent(QPainter& painter);
    // 0 for none, else the mouse button (1..6) whose number is painted over the mouse picture.
    void SetHighlightedButton(int button);
    int highlightedButton() const { return highlightedButton_; }
    // The user guide the link at the bottom opens (absolute path); empty hides the link.
    const std::string& documentation() const { return documentation_; }

    // Everything from the current profile (and the window's working DPI position).
    void Refresh(ConfigModel& model, const LanguageTable& language);
    // The DPI section from the profile and the working position.
    void RefreshDpi(const ConfigModel& model) override;
    // The battery indicator and its text; advances the charging animation.
    void ShowBattery(const DeviceStatus& status);

    // State the settings handlers read and write.
    int workingDpiPosition() const override { return workingDpiPosition_; }
    void setWorkingDpiPosition(int p) override { workingDpiPosition_ = p; }
    SensorPageHolders& holders() override { return holders_; }
    const SectionLayout& sections() const { return sections_; }

    ui::CComboButton* buttonSlot(int button) const { return buttonSlots_[button]; }
    ui::CCheckButton* dpiSwitch(int level) const override { return dpiSwitches_[level]; }
    ui::CColorSelectButton* dpiColour(int level) const override { return dpiColours_[level]; }
    ui::CDPIRadioButton* dpiLabel(int level) const { return dpiLabels_[level]; }
    ui::CDPIValueShowControl* dpiValue(int level) const { return dpiValues_[level]; }
    ui::CPowerManageButton* sleepTime() const override { return sleepTime_; }
    ui::CCheckButton* moveLighting() const override { return moveLighting_; }
    ui::CCheckButton* motionWakeup() const override { return motionWakeup_; }
    // Bit k: switch k is on (switches 6 and 7 are never shown but keep their state).
    uint8_t dpiSwitchMask() const override;
    // The polling index of the selected rate radio (3 for none).
    int selectedPollingIndex() const override;
    bool liftNearSelected() const override;

private:
    struct SectionControl {
        ui::CControlBase* control;
        SectionLayout::Section section;
        int x, y, w, h;  // design units; y relative to the section's content unless fixed
        bool fixed;
    };

    template <class T>
    T* Add(SectionLayout::Section section, std::unique_ptr<T> control, int x, int y, int w, int h,
           bool fixed);
    void CreateLeftColumn(const LanguageTable& language);
    void CreateSections(const LanguageTable& language, int dpiStepCount);
    // Places the headers and section contents and sets their visible flags.
    void ApplySections();
    ui::CCheckButton* header(SectionLayout::Section s) const { return headers_[s]; }
    void PaintPanel(QPainter& painter, int x, int y, int w, int h);
    // Where the highlighted button's picture is drawn on the mouse picture; empty when none is.
    QRect NumberPictureArea() const;

    ui::CDlgBase& window_;
    bool created_ = false;
    SectionLayout sections_;
    SensorPageHolders holders_;
    int workingDpiPosition_ = 0;
    int highlightedButton_ = 0;
    std::string documentation_;
    ui::SkinImage panel_;
    ui::SkinImage numberPicture_;  // of the highlighted button, loaded when it is needed

    std::array<ui::CCheckButton*, SectionLayout::kSectionCount> headers_{};
    std::vector<SectionControl> sectionControls_;
    std::array<ui::CComboButton*, 6> buttonSlots_{};
    std::array<ui::CCheckButton*, kDpiLevels> dpiSwitches_{};
    std::array<ui::CColorSelectButton*, kDpiLevels> dpiColours_{};
    std::array<ui::CDPIRadioButton*, kDpiLevels> dpiLabels_{};
    std::array<ui::CDPIValueShowControl*, kDpiLevels> dpiValues_{};
    std::array<ui::CStaticText*, 4> pollingLabels_{};
    ui::CBattery* battery_ = nullptr;
    ui::CStaticText* batteryText_ = nullptr;
    ui::CPowerManageButton* sleepTime_ = nullptr;
    ui::CStaticText* sleepTimeText_ = nullptr;
    ui::CCheckButton* moveLighting_ = nullptr;
    ui::CCheckButton* motionWakeup_ = nullptr;
};

}  // namespace vexmo
