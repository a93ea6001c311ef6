// Hot-key controls on a read-only QLineEdit that takes the keys pressed in it.
#include "kxplat/HotKeyCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ControlPeer.h"
#include "Keyboard.h"
#include "kxplat/Input.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CHotKeyCtrl, CControlWnd)

std::string HotKeyText(WORD virtualKey, WORD modifiers)
{
    // Without a key the modifiers are ignored: the text is the same whatever flags are set.
    if (!virtualKey)
        return "None";
    std::string text;
    static constexpr struct {
        WORD flag;
        const char* name;
    } kModifiers[] = {{HOTKEYF_CONTROL, "Ctrl + "}, {HOTKEYF_SHIFT, "Shift + "}, {HOTKEYF_ALT, "Alt + "}};
    // The table fixes the order of the names, so Alt and Ctrl with a key always read "Ctrl + Alt +
    // ".
    for (const auto& modifier : kModifiers)
        if (modifiers & modifier.flag)
            text += modifier.name;
    // Covers the 24 function keys, whose codes are consecutive: VK_F1 + 4 gives F5.
    if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 23)
        return text + "F" + std::to_string(virtualKey - VK_F1 + 1);
    // The virtual-key codes of digits and letters equal their ASCII codes, so the code itself is
    // the character.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return text + char(virtualKey);
    // Other keys show their code in hex: VK_RETURN (13) gives #0D. A WORD needs at most four
    // digits, so with the sign and the terminator 6 of the 8 bytes are used.
    char code[8];
    std::snprintf(code, sizeof(code), "#%02X", virtualKey);
    return text + code;
}

namespace kx::controls {
namespace {

bool IsModifierKey(UINT vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

class HotKeyPeer final : public ControlPeer {
public:
    HotKeyPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* field = new QLineEdit;
        field->setReadOnly(true);
        field->installEventFilter(this);
        // Show writes through view(), so the field must be set as the view first.
        SetView(field);
        Show();
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case HKM_SETHOTKEY:
            // The low byte holds the key and the high byte the modifiers: 0x0274 is F5 (0x74) with
            // HOTKEYF_CONTROL (0x02). HKM_GETHOTKEY packs them the same way. Setting by message
            // sends no EN_CHANGE.
            key_ = LOBYTE(LOWORD(wParam));
            modifiers_ = HIBYTE(LOWORD(wParam));
            Show();
            *result = 0;
            return true;
        case HKM_GETHOTKEY: *result = MAKEWORD(BYTE(key_), BYTE(modifiers_)); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each key press in the field is consumed, even one that Take ignores, so the line edit
        // never acts on it.
        if (watched == view() && event->type() == QEvent::KeyPress) {
            Take(*static_cast<QKeyEvent*>(event));
            return true;
        }
        return ControlPeer::eventFilter(watched, event);
    }

    UINT ColorMessage() const override { return WM_CTLCOLOREDIT; }
    std::optional<std::string> Text() const override { return ToGbk(static_cast<QLineEdit*>(view())->text()); }

private:
    // A modifier alone shows as pressed but sets no key.
    void Take(const QKeyEvent& event)
    {
        const UINT vk = gui::VirtualKeyOf(event);
        // Returns before any change, so an unknown key or a lone modifier leaves the previous hot
        // key in place.
        if (!vk || IsModifierKey(vk))
            return;
        WORD modifiers = 0;
        if (event.modifiers() & Qt::ShiftModifier)
            modifiers |= HOTKEYF_SHIFT;
        if (event.modifiers() & Qt::ControlModifier)
            modifiers |= HOTKEYF_CONTROL;
        if (event.modifiers() & Qt::AltModifier)
            modifiers |= HOTKEYF_ALT;
        // Key and modifiers are stored before the notification, so a handler of EN_CHANGE that
        // asks for the hot key gets the new one.
        key_ = WORD(vk);
        modifiers_ = modifiers;
        Show();
        Command(EN_CHANGE);
    }

    // The text is rebuilt from the two fields after each change and is never parsed back into
    // them.
    void Show() { static_cast<QLineEdit*>(view())->setText(FromGbk(HotKeyText(key_, modifiers_))); }

    WORD key_ = 0;
    WORD modifiers_ = 0;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeHotKeyPeer(HWND hwnd, DWORD style)
{
    return std::make_unique<HotKeyPeer>(hwnd, style);
}

}  // namespace kx::controls
