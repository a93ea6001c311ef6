#include "JourneyInput.h"

#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <cctype>

namespace kxshelltest {

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

CKxGridTable* TableOf(CViewCutPage* page)
{
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

void Click(CWnd* window, const RECT& at)
{
    const LPARAM point = MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    window->SendMessage(WM_LBUTTONUP, 0, point);
}

void Press(CWnd* window, UINT key)
{
    window->SendMessage(WM_KEYDOWN, key, 1);
    window->SendMessage(WM_KEYUP, key, LPARAM(0xC0000001));
}

void TypeCharacter(char ch)
{
    // With no focus the active window gets the keys.
    const HWND keyboard = ::GetFocus() ? ::GetFocus() : ::GetActiveWindow();
    ASSERT_TRUE(keyboard) << "no window takes the keyboard";
    // The virtual key of a letter or digit is its upper-case character.
    const char text[] = {ch, 0};
    kxtest::PressKey(keyboard, UINT(std::toupper(static_cast<unsigned char>(ch))), text);
}

}  // namespace kxshelltest
