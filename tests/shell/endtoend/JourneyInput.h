// What a journey does as the user would: keys and clicks sent to the real
// windows, and the page in front read back.
#pragma once

#include <kxplat/Window.h>

class CKxGridTable;
class CViewCutPage;

namespace kxshelltest {

// The cut page of the active page frame, or null.
CViewCutPage* ActiveCutPage();
// The report table of a page, or null.
CKxGridTable* TableOf(CViewCutPage* page);
// A click with the left button at the middle of a rectangle of the window.
void Click(CWnd* window, const RECT& at);
// The key as the user types it: down and up to the focused window.
void Press(CWnd* window, UINT key);
// A letter or digit key as the keyboard delivers it to the window that holds
// the keyboard, which gets its key and character messages.
void TypeCharacter(char ch);

}  // namespace kxshelltest
