// Keys between Qt and the original vocabulary: virtual-key codes of Qt's key
// events, and the key state that GetKeyState reports, kept up to date by the
// input events the widget layer translates.
#pragma once

#include <QKeyEvent>

#include "kxplat/Input.h"

namespace kx::gui {

// The virtual-key code of a key event (0 when the key has none).
UINT VirtualKeyOf(const QKeyEvent& event);
// True for keys that sit in the extended block (arrows, Insert, Home, ...).
bool IsExtendedKey(const QKeyEvent& event, UINT vk);

// Records a key going down or up; returns whether it was down before.
bool SetKeyDown(UINT vk, bool down);
bool IsKeyDown(UINT vk);
// Brings Shift, Ctrl and Alt, and the mouse buttons, in line with an event.
void SyncModifiers(Qt::KeyboardModifiers modifiers);
void SyncMouseButtons(Qt::MouseButtons buttons);
// MK_* flags of the current key state, for wParam of mouse messages.
WPARAM MouseKeyFlags();

}  // namespace kx::gui
