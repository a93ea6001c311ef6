// Virtual-key codes of Qt's keys, and the key state table.
#include "Keyboard.h"

#include <array>
#include <atomic>
#include <unordered_map>

namespace kx::gui {

namespace {

// Keys whose code is not their character.
const std::unordered_map<int, UINT>& NamedKeys()
{
    // Built on first use and read only after VirtualKeyOf has tried the keypad, letters, digits
    // and function keys. Several Qt keys may share one code: Qt reports Shift+Tab as Key_Backtab,
    // yet both give VK_TAB.
    static const std::unordered_map<int, UINT> keys = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU}, {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Select, VK_SELECT}, {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_Execute, VK_EXECUTE},
        {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Help, VK_HELP},
        {Qt::Key_Meta, VK_LWIN}, {Qt::Key_Super_L, VK_LWIN}, {Qt::Key_Super_R, VK_RWIN},
        {Qt::Key_Menu, VK_APPS}, {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
        // Punctuation, shifted or not, by the key of a US keyboard that makes it.
        {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
        {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2}, {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
        // Shifted digits.
        {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    };
    return keys;
}

// The number pad's keys of Qt (with the keypad modifier).
UINT KeypadKey(int key)
{
    // Digits are consecutive on both sides, so Key_7 gives VK_NUMPAD0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return VK_NUMPAD0 + UINT(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    // 0 sends VirtualKeyOf on to its general rules, which is how the pad's Enter still becomes
    // VK_RETURN.
    default: return 0;
    }
}

// Bit 0x80: down; bit 0x01: toggled on.
std::array<std::atomic<uint8_t>, 256> g_keys{};

} // namespace

// The keypad test has to come first: a pad digit has the same Qt key as the digit in the top row,
// and only the modifier tells VK_NUMPAD5 from '5'.
UINT VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier)
        if (const UINT vk = KeypadKey(key))
            return vk;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);  // the same codes as their characters
    // Both ranges run without gaps, so Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    const auto& named = NamedKeys();
    const auto it = named.find(key);
    return it == named.end() ? 0 : it->second;
}

bool IsExtendedKey(const QKeyEvent& event, UINT vk)
{
    switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_NUMLOCK: case VK_DIVIDE:
    case VK_SNAPSHOT: case VK_RWIN: case VK_LWIN: case VK_APPS:
        return true;
    case VK_RETURN:
        // Both Enter keys share VK_RETURN; only the one on the number pad is extended, so the
        // event's modifier decides.
        return event.modifiers() & Qt::KeypadModifier;
    default:
        return false;
    }
}

// Updates one slot of the shared table atomically. Code 0 and codes above 0xFF change nothing and
// report "not down", so the 0 that VirtualKeyOf returns for an unknown key can be passed in as it
// is.
bool SetKeyDown(UINT vk, bool down)
{
    if (vk == 0 || vk > 0xFF)
        return false;
    std::atomic<uint8_t>& slot = g_keys[vk];
    uint8_t old = slot.load();
    uint8_t next;
    do {
        next = down ? uint8_t(old | 0x80) : uint8_t(old & ~0x80);
        const bool toggles = vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
        // The toggle flips only when the key goes from up to down, so auto-repeat leaves it alone.
        // Caps Lock runs 0x00, down 0x81, repeat 0x81, up 0x01, down 0x80, up 0x00.
        if (toggles && down && !(old & 0x80))
            next ^= 0x01;
    } while (!slot.compare_exchange_weak(old, next));
    // A failed exchange reloads `old` and the loop computes `next` again, so here `old` is exactly
    // the value that was replaced.
    return old & 0x80;
}

bool IsKeyDown(UINT vk) { return vk <= 0xFF && (g_keys[vk].load() & 0x80); }

void SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    // The generic key is down while either side is; a side that no event
    // named is taken to be the left one.
    const struct {
        Qt::KeyboardModifier flag;
        UINT generic, left, right;
    } table[] = {
        {Qt::ShiftModifier, VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
        {Qt::ControlModifier, VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
        {Qt::AltModifier, VK_MENU, VK_LMENU, VK_RMENU},
    };
    for (const auto& row : table) {
        const bool down = modifiers.testFlag(row.flag);
        // A side already recorded by its own key event is kept; the left one is assumed only when
        // neither is known.
        if (down && !IsKeyDown(row.left) && !IsKeyDown(row.right))
            SetKeyDown(row.left, true);
        // The flag covers both sides, so when it is clear neither can still be held. This also
        // clears a key whose release was never seen here.
        if (!down) {
            SetKeyDown(row.left, false);
            SetKeyDown(row.right, false);
        }
        SetKeyDown(row.generic, down);
    }
}

// Takes the event's button set as the whole truth: a button missing from it is recorded as up.
void SyncMouseButtons(Qt::MouseButtons buttons)
{
    SetKeyDown(VK_LBUTTON, buttons.testFlag(Qt::LeftButton));
    SetKeyDown(VK_RBUTTON, buttons.testFlag(Qt::RightButton));
    SetKeyDown(VK_MBUTTON, buttons.testFlag(Qt::MiddleButton));
}

// Reads the same table that SetKeyDown fills, so it must run after the event's modifiers and
// buttons were synced. Left button with Ctrl held gives MK_LBUTTON | MK_CONTROL.
WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    const struct {
        UINT vk;
        UINT flag;
    } table[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_SHIFT, MK_SHIFT},
                 {VK_CONTROL, MK_CONTROL}, {VK_MBUTTON, MK_MBUTTON}};
    for (const auto& row : table)
        if (IsKeyDown(row.vk))
            flags |= row.flag;
    return flags;
}

} // namespace kx::gui

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 0xFF)
        return 0;
    const uint8_t state = kx::gui::g_keys[size_t(virtualKey)].load();
    // 0x8000 is the sign bit of a SHORT, so callers may test for a negative value. A stored 0x81
    // comes back as 0x8001: down and toggled on.
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    // Uses the same event-fed table, not the hardware's state at this moment, and drops the toggle
    // bit.
    return static_cast<SHORT>(GetKeyState(virtualKey) & 0x8000);
}

BOOL GetKeyboardState(BYTE* keyState)
{
    if (!keyState)
        return FALSE;
    // Slot 0 belongs to no key and is reported as 0. Each slot is loaded on its own, so the result
    // is not one atomic snapshot.
    for (size_t vk = 0; vk < 256; ++vk)
        keyState[vk] = vk == 0 ? 0 : kx::gui::g_keys[vk].load();
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* keyState)
{
    if (!keyState)
        return FALSE;
    // Only the down and toggle bits are stored, since the other functions here give meaning to no
    // other bit. A table filled by GetKeyboardState can be written back unchanged.
    for (size_t vk = 1; vk < 256; ++vk)
        kx::gui::g_keys[vk].store(uint8_t(keyState[vk] & 0x81));
    return TRUE;
}

// Forces a key up or down for the lifetime of the object and remembers the down state it found.
ScopedKeyState::ScopedKeyState(int virtualKey, bool down)
    : m_key(virtualKey), m_wasDown(kx::gui::SetKeyDown(UINT(virtualKey), down))
{
}

ScopedKeyState::~ScopedKeyState()
{
    // Scopes on the same key must end in reverse order, or an older state is put back too late.
    kx::gui::SetKeyDown(UINT(m_key), m_wasDown);
}
