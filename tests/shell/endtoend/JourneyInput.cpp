#include "JourneyInput.h"

#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <CutRBottom.h>
#include <CutRMainManager.h>
#include <DrawRTable.h>
#include <ViewRight.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>
#include <MenuBar.h>

#include <kxplat/Dc.h>
#include <kxplat/Frame.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace kxshelltest {

namespace {

// A menu text as it shows: no mnemonic marks, no shortcut after the tab.
std::string ShownText(std::string text)
{
    text = text.substr(0, text.find('\t'));
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i))
            shown += text[i];
    return shown;
}

bool BeginsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

void CloseEveryPopup()
{
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        kxframetest::PressMenuKeys({Qt::Key_Escape});
}

// Walks the pop-ups that open from `from` on, item by item, by the keyboard,
// choosing the last item; with `shown`, the last item's pop-up is opened
// instead and its items' texts (GBK) read, and every pop-up closed.
bool WalkPopups(const std::function<void()>& open, const std::vector<std::string>& path, size_t from,
                std::vector<std::string>* shown = nullptr)
{
    bool chosen = false;
    size_t step = from;
    std::function<void(QMenu*)> walk = [&](QMenu* popup) {
        if (step == path.size()) {  // the pop-up to read
            for (const kxframetest::ShownItem& item : kxframetest::ShownItems(popup))
                shown->push_back(kx::Utf8ToGbk(ShownText(item.text)));
            chosen = true;
            CloseEveryPopup();
            return;
        }
        const std::string wanted = kx::GbkToUtf8(path[step]);
        QAction* item = nullptr;
        for (QAction* action : popup->actions())
            if (!action->isSeparator() && BeginsWith(ShownText(action->text().toStdString()), wanted)) {
                item = action;
                break;
            }
        if (!item || !item->isEnabled()) {
            ADD_FAILURE() << "menu item " << wanted << (item ? " is disabled" : " is missing");
            CloseEveryPopup();
            return;
        }
        popup->setActiveAction(item);
        if (++step == path.size() && !shown) {
            chosen = true;
            kxframetest::PressMenuKeys({Qt::Key_Return});
            return;
        }
        kxframetest::WhenPopupOpens(walk, popup);
        kxframetest::PressMenuKeys({Qt::Key_Right});
    };
    kxframetest::WhenPopupOpens(walk);
    open();
    return chosen;
}

}  // namespace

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

void TypeAndConfirm(const std::string& text)
{
    Type(text);
    // The list is refilled by a search thread: its first line names the text
    // once the search for all of it has run.
    const std::string wanted = kx::ToUpperAscii(text);
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&wanted] {
            CWnd* list = WizardList();
            if (!list || list->SendMessage(LB_GETCOUNT) <= 0)
                return false;
            std::string first(list->SendMessage(LB_GETTEXTLEN, 0), '\0');
            list->SendMessage(LB_GETTEXT, 0, LPARAM(first.data()));
            return first.find(wanted) != std::string::npos;
        },
        5000))
        << "the wizard lists nothing for " << text;
    if (CWnd* focus = CWnd::GetFocus())
        Press(focus, VK_RETURN);
}

bool ChooseFromMenuBar(const std::vector<std::string>& path)
{
    CWnd* main = AfxGetMainWnd();
    auto* bar = main ? dynamic_cast<kx::MenuBarWnd*>(main->GetDlgItem(AFX_IDW_MENUBAR)) : nullptr;
    if (!bar || path.empty())
        return false;
    const std::vector<CRect> items = bar->ItemRects();
    for (int i = 0; i < int(items.size()); ++i) {
        char text[128] = {};
        ::GetMenuString(bar->Menu(), UINT(i), text, sizeof text, MF_BYPOSITION);
        std::string shown = text;
        shown = shown.substr(0, shown.find("(&"));
        if (shown != path.front())
            continue;
        std::vector<std::string> rest;
        for (size_t k = 1; k < path.size(); ++k)
            rest.push_back(kx::GbkToUtf8(path[k]));
        kxframetest::ChooseMenuItems(rest);
        kxtest::Click(bar->m_hWnd, items[size_t(i)].CenterPoint());
        KxPumpMessagesFor(50);
        return true;
    }
    return false;
}

}  // namespace kxshelltest

namespace kxshelltest {

namespace {

// The middle of the menu-bar entry whose title begins with the text, -1
// when there is none.
int MenuBarEntryMiddle(CWnd& bar, CMenu& menu, const std::string& title)
{
    // The bar lays its entries out side by side in the menu font, each text
    // with seven pixels on either side.
    CClientDC dc(&bar);
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    int x = 0, middle = -1;
    for (UINT i = 0; i < menu.GetMenuItemCount() && middle < 0; ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const int width = dc.GetTextExtent(ShownText(text)).cx + 14;
        if (BeginsWith(ShownText(text), title))
            middle = x + width / 2;
        x += width;
    }
    dc.SelectObject(old);
    return middle;
}

bool WalkMenuBar(CFrameWnd& frame, const std::vector<std::string>& path, std::vector<std::string>* shown)
{
    CWnd* bar = frame.GetDlgItem(AFX_IDW_MENUBAR);
    CMenu* menu = frame.GetMenu();
    if (!bar || !menu || path.size() < 2)
        return false;
    const int middle = MenuBarEntryMiddle(*bar, *menu, path[0]);
    if (middle < 0) {
        ADD_FAILURE() << "no menu-bar entry " << kx::GbkToUtf8(path[0]);
        return false;
    }
    CRect barRect;
    bar->GetClientRect(&barRect);
    return WalkPopups([&] { kxtest::Click(bar->m_hWnd, CPoint(middle, barRect.Height() / 2)); }, path, 1, shown);
}

}  // namespace

std::vector<std::string> MenuBarPopupItems(CFrameWnd& frame, const std::vector<std::string>& path)
{
    std::vector<std::string> shown;
    WalkMenuBar(frame, path, &shown);
    return shown;
}

bool ChooseFromMenuBar(CFrameWnd& frame, const std::vector<std::string>& path)
{
    return WalkMenuBar(frame, path, nullptr);
}

bool ChooseFromPopup(const std::function<void()>& open, const std::vector<std::string>& path)
{
    return !path.empty() && WalkPopups(open, path, 0);
}

}  // namespace kxshelltest
