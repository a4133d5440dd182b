/*
 * Reads two fire-key values from edit fields and turns them into a fire-key function for the
 * owner. A 100 ms timer, set once the base init succeeds, calls CheckValues, which pulls
 * out-of-range values back to 255 or 0 and warns. filterKey posts its non-digit warning so that it
 * shows after the key is handled. Confirm checks the values again, builds the function with
 * FireKeyFunction and sends the owner a pointer to result_. Finish kills the timer before the base
 * class closes the dialog.
 */
#include "buttons/CFireKeyDlg.h"

#include "buttons/AssignmentMessages.h"
#include "platform/Services.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kGrey = 0xB4B4B4;
constexpr int kTitleText = 170;
constexpr int kTitleFontHeight = 18;
constexpr long kMaxValue = 255;
constexpr long kMinFirstValue = 5;
constexpr double kEditFontPoints = 10.0;
// A warning about a typed character, shown once the key has been handled.
constexpr uint32_t kDeferredWarning = 0x7E01;

// A field that was not created reads as 0.
long ValueOf(const std::unique_ptr<platform::EditField>& field) {
    return field != nullptr ? parseDec(field->text()) : 0;
}
}  // namespace

CFireKeyDlg::CFireKeyDlg(const LanguageTable& language, std::function<void(int)> warn)
    : ui::CFramedDlg("CFireKeyDlg", kDesignWidth, kDesignHeight),
      language_(language),
      warn_(std::move(warn)) {
    CloseWithProgram();
}

bool CFireKeyDlg::OnInitDialog() {
    if (!ui::CFramedDlg::OnInitDialog()) return false;
    setTimer(kCheckTimer, kCheckPeriodMs);
    return true;
}

void CFireKeyDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_common.bmp"));
    AddText(kTextId, Design(20, 3, 230, 27), language_.text(kTitleText), kWhite, ui::kTextLeft,
            ui::Scaled(kTitleFontHeight));
    AddCloseButton(Design(405, 4, 420, 19));
    AddTextButton(kOkId, Design(350, 110, 419, 130), language_.text(4));
    auto* hidden = AddControl(
        0, std::make_unique<ui::CImageButton>(this, kHiddenCancelId, Design(240, 70, 309, 90),
                                              language_.text(5), true, false, false));
    hidden->LoadImages("skins/button2_nr.png", "skins/button2_ov.png");
    AddText(kTextId, Design(70, 30, 280, 48), language_.text(171), kGrey, ui::kTextLeft);
    AddText(kTextId, Design(250, 30, 460, 48), language_.text(172), kGrey, ui::kTextLeft);
    AddText(kTextId, Design(70, 75, 420, 111), language_.text(173), kGrey,
            ui::kTextWordBreak | ui::kTextVCenter);

    const QFont font = ui::MakeEditFieldFont(kEditFontPoints);
    // Each field gets the same font, centred text and a starting value with the caret after it. A
    // field the platform could not create stays null, and every later use checks for that.
    const auto field = [&](int id, const Rect& rect, const Text& text) {
        auto edit = createEditField(id, ui::ToQRect(rect));
        if (edit != nullptr) {
            edit->setFont(font);
            edit->setCentred(true);
            edit->setColours(Qt::black, Qt::white);
            edit->setText(text);
            edit->caretToEnd();
        }
        return edit;
    };
    // The starting values 50 and 0 already lie in range, so OK works without typing.
    first_ = field(kFirstEditId, Design(70, 50, 168, 72), u"50");
    second_ = field(kSecondEditId, Design(250, 50, 348, 72), u"0");
    if (first_ != nullptr) first_->setFocus();
}

long CFireKeyDlg::FirstValue() const {
    return ValueOf(first_);
}

long CFireKeyDlg::SecondValue() const {
    return ValueOf(second_);
}

void CFireKeyDlg::onTimer(int id) {
    if (id == kCheckTimer) {
        CheckValues();
    } else {
        ui::CFramedDlg::onTimer(id);
    }
}

// Only the upper bound of the first value is corrected here; a first value below 5 is left for
// Confirm to refuse. Example: typing 300 in the first field makes it 255 on the next tick and
// shows text 174.
void CFireKeyDlg::CheckValues() {
    // The field is corrected before the warning, so a tick during the warning finds it in range.
    if (first_ != nullptr && FirstValue() > kMaxValue) {
        first_->setText(u"255");
        first_->caretToEnd();
        warn_(kFirstOutOfRange);
    }
    if (second_ == nullptr) return;
    const long second = SecondValue();
    if (second > kMaxValue || second < 0) {
        // A negative value would reach the mouse as its low byte (-1 as 255): take the nearer end.
        second_->setText(second < 0 ? u"0" : u"255");
        second_->caretToEnd();
        warn_(kSecondOutOfRange);
    }
}

bool CFireKeyDlg::filterKey(const platform::KeyEvent& event) {
    if (event.action == platform::KeyAction::Char) {
        const bool digit = event.ch >= u'0' && event.ch <= u'9';
        // Character 8 is backspace; returning false lets every character through, whether it was
        // warned about or not.
        if (!digit && event.ch != 8) post(kDeferredWarning, kNotADigit, 0);
        return false;
    }
    return ui::CFramedDlg::filterKey(event);
}

intptr_t CFireKeyDlg::onMessage(const platform::Message& message) {
    if (message.id == kDeferredWarning) {
        warn_(static_cast<int>(message.wparam));
        return 0;
    }
    return ui::CFramedDlg::onMessage(message);
}

void CFireKeyDlg::Confirm() {
    // A value above 255 not yet corrected by the timer would reach the mouse as its low byte
    // (300 as 44): correct it now and let the user look again.
    const long second = SecondValue();
    // This is the same bound test CheckValues makes, so the call here always corrects at least one
    // field and the dialog stays open.
    if (FirstValue() > kMaxValue || second > kMaxValue || second < 0) {
        CheckValues();
        return;
    }
    const long first = FirstValue();
    // Example: a first value of 3 warns with text 174 and leaves the dialog open for another try.
    if (first < kMinFirstValue) {
        warn_(kFirstOutOfRange);
        return;
    }
    if (owner() != nullptr) {
        // result_ is a member, so the pointer sent points at storage that lives as long as the
        // dialog. When text 26 is empty nothing is sent, yet the dialog still finishes with kOk.
        if (auto function = FireKeyFunction(language_, first, second)) {
            result_ = std::move(*function);
            owner()->send(assign::kFireKeyResult, kOkId, reinterpret_cast<intptr_t>(&result_));
        }
    }
    Finish(kOk);
}

void CFireKeyDlg::OnControl(int id, uintptr_t, intptr_t event) {
    // Only clicks matter; the hidden cancel button finishes with kCancel, as Escape does.
    if (event != ui::kClicked) return;
    if (id == kOkId) Confirm();
    if (id == kHiddenCancelId) Finish(kCancel);
}

void CFireKeyDlg::Finish(int result) {
    killTimer(kCheckTimer);
    ui::CFramedDlg::Finish(result);
}

}  // namespace vexmo
