#include "JourneyInput.h"

#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <CutRBottom.h>
#include <CutRMainManager.h>
#include <DrawRTable.h>
#include <ViewRight.h>

#include <GuiTestSupport.h>
#include <MenuWalk.h>

#include <kxplat/Frame.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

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

CViewRight* RightPanel()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewRight*>(frame->GetRightPanelView()) : nullptr;
}

CCutRMainManager* PanelManager()
{
    return RightPanel() ? dynamic_cast<CCutRMainManager*>(RightPanel()->GetRightPanelManager()) : nullptr;
}

std::string PanelStock()
{
    const StockCodeInfo* stock = PanelManager() ? PanelManager()->GetStock() : nullptr;
    return stock ? stock->code.GetCodeString() : std::string();
}

CCutRBottom* PanelTables()
{
    return PanelManager() ? dynamic_cast<CCutRBottom*>(PanelManager()->GetCurrentCut()) : nullptr;
}

bool HoldsText(const CDrawRTable* table, const std::string& wanted)
{
    std::string text;
    for (int cell = 0; table && cell < table->CellCount(); ++cell)
        if (table->GetCellText(cell, text) && text.find(wanted) != std::string::npos)
            return true;
    return false;
}

std::string PanelValue(const char* title)
{
    CDrawRTable* table = PanelTables() ? PanelTables()->GetBasicTable() : nullptr;
    for (int row = 0; table && row < int(table->RowDefinitions().size()); ++row)
        if (std::string(table->RowDefinitions()[size_t(row)].text) == title)
            return table->CellText(0, row);
    return {};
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


// The keyboard wizard's list beside its focused input line.
CWnd* WizardList()
{
    constexpr UINT kWizardListId = 101;
    CWnd* focus = CWnd::GetFocus();
    CWnd* popup = focus ? focus->GetParent() : nullptr;
    return popup ? popup->GetDlgItem(kWizardListId) : nullptr;
}

void Type(const std::string& text)
{
    for (const char ch : text) {
        TypeCharacter(ch);
        KxPumpMessagesFor(50);
    }
}

namespace {

// The first line of the wizard's list; empty when no wizard has the keyboard
// or its list is empty.
std::string FirstWizardLine()
{
    CWnd* list = WizardList();
    if (!list || list->SendMessage(LB_GETCOUNT) <= 0)
        return {};
    std::string first(list->SendMessage(LB_GETTEXTLEN, 0), '\0');
    list->SendMessage(LB_GETTEXT, 0, LPARAM(first.data()));
    return first;
}

// What has the keyboard and what the wizard shows, for a failure's message.
std::string KeyboardState()
{
    CWnd* focus = CWnd::GetFocus();
    std::string input;
    if (focus)
        focus->GetWindowText(input);
    return std::string(focus ? focus->GetRuntimeClass()->m_lpszClassName : "no window") + " has the keyboard, text \"" +
           kx::GbkToUtf8(input) + "\", the wizard lists \"" + kx::GbkToUtf8(FirstWizardLine()) + "\"";
}

}  // namespace

void TypeAndConfirm(const std::string& text)
{
    Type(text);
    // The list is refilled by a search thread: its first line names the text
    // once the search for all of it has run.
    const std::string wanted = kx::ToUpperAscii(text);
    EXPECT_TRUE(KxPumpMessagesUntil([&wanted] { return FirstWizardLine().find(wanted) != std::string::npos; },
                                    // A loaded machine runs the search thread late; it ends at once when not.
                                    15000))
        << "the wizard lists nothing for " << text << ": " << KeyboardState();
    if (CWnd* focus = CWnd::GetFocus())
        Press(focus, VK_RETURN);
}

bool ChooseFromMenuBar(const std::vector<std::string>& path)
{
    auto* main = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    return main && kxframetest::ChooseFromMenuBar(*main, path);
}

}  // namespace kxshelltest
