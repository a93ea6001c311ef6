/*
 * Shows a menu resource as a full-page list and runs the chosen entry. Position 0 of each menu
 * level is a header with the list's layout, so list index n stands for menu position n + 1. An
 * entry's text may carry a command after a question mark, which is parsed into a page item and
 * shown on a page opened for it. m_CurMenu is the level on show and m_Path the positions opened to
 * reach it; entering or leaving a submenu changes both and rebuilds the list.
 */
#include "ViewMenuPage.h"

#include "DrawList.h"
#include "ViewCutPage.h"
#include "ViewResources.h"

#include <ExchangeRecords.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <kxplat/Document.h>
#include <kxplat/Menu.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>

namespace menupage {

constexpr int kMenuTitleFont = 2002;
constexpr int kListFont = 2000;
constexpr int kListColour = 2;
constexpr int kTitleColour = 3;
constexpr int kTitleGap = 10;
constexpr UINT kExitCommand = 57665;
constexpr UINT kF12Command = 29122;
constexpr UINT kFirstFrameCommand = 29005;
constexpr UINT kLastFrameCommand = 29035;
constexpr UINT kFirstPageCommand = 28464;
constexpr UINT kLastPageCommand = 28489;
constexpr UINT kCommandItem = 65535;
constexpr int32_t kChartPageType = -1;
constexpr int32_t kReportPageType = 26201;
constexpr int32_t kMultiPageType = 30066;
constexpr int32_t kInfoPageType = 28491;
constexpr uint16_t kDefaultMarket = 0x1101;
constexpr int kSelectSecurity = 0x800;
constexpr int kSelectMarket = 0x1000;

struct StyleWord {
    const char* letters;
    uint32_t bit;
};
// The words are searched for anywhere in the lower-cased style field, so their order and
// separators do not matter: "cur,cen" sets kListCursor and kListCentred.
constexpr StyleWord kStyleWords[] = {
    {"cur", kListCursor},      {"inv", kListInverse},  {"cdf", kListMinimalCells}, {"mul", kListMultiple},
    {"col", kListByColumns},   {"cen", kListCentred},  {"vce", kListVCentred},     {"rhf", kListFixedRowHeight},
};

// Keeps empty fields, so positions stay fixed: "a;;b" gives "a", "" and "b". The result has at
// least one field, even for an empty text, which is why callers may read fields[0] unchecked.
std::vector<std::string> SplitMenuFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = kx::FindChar(text, separator, start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

CPageFrame* ActiveFrame() { return CViewCutPage::ActivePageFrame(); }

// The current cut page of a page type, opened or activated.
CViewCutPage* PageView(int32_t pageType)
{
    CPageFrame* frame = OpenPageByType(pageType, TRUE);
    CWnd* page = frame ? frame->GetCurrentCutPage() : nullptr;
    return dynamic_cast<CViewCutPage*>(page);
}

// Prefers the cut page inside the multi page and falls back to the chart page when there is none.
// If the multi page itself does not open, the result is null.
CViewCutPage* MultiChartView()
{
    CViewCutPage* multi = PageView(kMultiPageType);
    if (!multi)
        return nullptr;
    auto* cut = dynamic_cast<CViewCutPage*>(multi->GetCutPage());
    return cut ? cut : PageView(kChartPageType);
}

// The item's mode: the second field with the bits, or the default.
int32_t ModeOf(const std::vector<std::string>& fields, int32_t bits, int32_t fallback)
{
    // The bits are added only to a given mode: with bits 0x8000, "1" gives 0x8001, while a missing
    // field returns the fallback unchanged.
    if (fields.size() < 2 || fields[1].empty())
        return fallback;
    return std::atoi(fields[1].c_str()) | bits;
}

}  // namespace menupage

// Reads "columns;rows;styles;caption" from the first 127 bytes. "3;10;cur;Main" gives 3 columns,
// 10 rows, kListCursor and the caption "Main". The caption counts only when a style field is
// present; a missing number field keeps the header's default, and one that is not a number reads
// as 0.
MenuLevelHeader ParseMenuLevelHeader(const std::string& text)
{
    using namespace menupage;
    MenuLevelHeader header;
    std::string limited = text.substr(0, 127);
    const std::vector<std::string> fields = SplitMenuFields(limited, ';');
    header.columns = std::atoi(fields[0].c_str());
    if (fields.size() > 1)
        header.rows = std::atoi(fields[1].c_str());
    if (fields.size() > 2) {
        header.hasStyles = true;
        const std::string styles = kx::ToLowerAscii(fields[2]);
        for (const StyleWord& word : kStyleWords)
            if (styles.find(word.letters) != std::string::npos)
                header.style |= word.bit;
        header.caption = fields.size() > 3 ? fields[3] : std::string("   ");
    }
    return header;
}

IMPLEMENT_DYNCREATE(CViewMenuPage, CKxBaseView)

BEGIN_MESSAGE_MAP(CViewMenuPage, CKxBaseView)
    ON_COMMAND_RANGE(28464, 28489, &CViewMenuPage::OnPageCommand)
END_MESSAGE_MAP()

CViewMenuPage::CViewMenuPage() = default;

CViewMenuPage::~CViewMenuPage() { m_CurMenu = {}; }

// The shared selector that OpenMenuCommand calls. While it is empty, commands that need a
// selection do nothing.
CViewMenuPage::StockSelector& CViewMenuPage::CurrentStockSelector()
{
    static StockSelector selector;
    return selector;
}

void CViewMenuPage::SetMenuPageTitle(CKxBaseView* view)
{
    CDocument* document = view ? view->GetDocument() : nullptr;
    if (document)
        document->SetTitle("主菜单");
}

void CViewMenuPage::OnInitialUpdate()
{
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{0, 0});
    SetMenuPageTitle(this);
    RegisterViewResources();
    // The menu must be loaded before the list is built, because BuildMenuList starts from its root
    // handle while m_CurMenu is null.
    m_RootMenu.LoadMenu(kMainMenuResource);
    BuildMenuList(0);
}

// Splits at the last question mark, returns the shown part and leaves the command in text:
// "日线?36;48" returns "日线" and leaves "36;48". Without a mark text is emptied, which tells the
// caller that there is no command.
std::string CViewMenuPage::SplitMenuText(std::string& text)
{
    const size_t mark = kx::ReverseFindChar(text, '?');
    if (mark == std::string::npos) {
        std::string shown = text;
        text.clear();
        return shown;
    }
    std::string shown = text.substr(0, mark);
    text = text.substr(mark + 1);
    return shown;
}

std::string CViewMenuPage::ItemText(HMENU menu, int position) const
{
    char buffer[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

void CViewMenuPage::DeleteList()
{
    // The loop runs over a copy, so unregistering may change the object list meanwhile. The list
    // object is deleted only after it has been unregistered.
    for (CKxBase* object : std::vector<CKxBase*>(GetObjectList()))
        UnregisterObject(object);
    delete m_pList;
    m_pList = nullptr;
}

void CViewMenuPage::BuildMenuList(int selection)
{
    using namespace menupage;
    if (!m_CurMenu)
        m_CurMenu = m_RootMenu.GetSafeHmenu();
    if (!m_CurMenu)
        return;
    const MenuLevelHeader header = ParseMenuLevelHeader(ItemText(m_CurMenu, 0));
    // A level whose header has no style field keeps the title of the level shown before it.
    if (header.hasStyles)
        m_strTitle = header.caption;
    DeleteList();

    CRect client;
    GetClientRect(&client);
    CScrollView::SetScrollSizes(MM_TEXT, client.Size());
    Invalidate(FALSE);
    DPtoLPRect(&client);
    CPublicData* settings = GetPublicData();
    FontItem* titleFont = settings ? settings->FontMember(kMenuTitleFont) : nullptr;
    int titleHeight = 0;
    {
        CClientDC dc(this);
        CFont* old = titleFont && titleFont->m_font ? dc.SelectObject(titleFont->m_font.get()) : nullptr;
        TEXTMETRIC metric{};
        dc.GetTextMetrics(&metric);
        titleHeight = metric.tmHeight + metric.tmExternalLeading;
        if (old)
            dc.SelectObject(old);
    }
    CRect area = client;
    // Leaves room for the band drawn by DrawCaption. With a text height of 20 the band spans 10 to
    // 30 below the top, and the list starts at 30.
    area.top += titleHeight + kTitleGap;
    // The list keeps the colour by reference, so a changed setting shows.
    static const COLORREF fallbackColour = RGB(0, 255, 255);
    ColorItem* colour = settings ? settings->ColorMember(kListColour) : nullptr;
    m_pList = new CDrawList(area, header.columns, header.rows, settings ? settings->FontMember(kListFont) : nullptr,
                            colour ? &colour->m_color : &fallbackColour, header.style);
    std::vector<std::string> texts;
    const int count = ::GetMenuItemCount(m_CurMenu);
    for (int position = 1; position < count; ++position) {
        std::string text = ItemText(m_CurMenu, position);
        texts.push_back(SplitMenuText(text));
    }
    RegisterObject(m_pList);
    m_pList->AddItems(texts, this);
    m_pList->SelectItem(selection, this);
}

void CViewMenuPage::DrawCaption(CDC* dc, CRect area)
{
    using namespace menupage;
    CPublicData* settings = GetPublicData();
    FontItem* font = settings ? settings->FontMember(kMenuTitleFont) : nullptr;
    CFont* old = font && font->m_font ? dc->SelectObject(font->m_font.get()) : nullptr;
    ColorItem* colour = settings ? settings->ColorMember(kTitleColour) : nullptr;
    dc->SetTextColor(colour ? colour->GetColor() : RGB(255, 255, 0));
    TEXTMETRIC metric{};
    dc->GetTextMetrics(&metric);
    CRect band(area.left, area.top + kTitleGap, area.right,
               area.top + kTitleGap + metric.tmHeight + metric.tmExternalLeading);
    dc->DrawText(m_strTitle.c_str(), -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        dc->SelectObject(old);
}

// Registered objects get the key first; only keys they leave are handled here. A nonzero result
// means the key is used up.
int CViewMenuPage::OfferKeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (const int taken = CKxBaseView::OfferKeyToObjects(nChar, nRepCnt, nFlags))
        return taken;
    switch (nChar) {
    case VK_RETURN: {
        if (!menupage::ActiveFrame())
            return 1;
        const DragDataRecord& wizard = GetChosenObject();
        // Enter runs the selected entry only while the chosen object has no text; otherwise the
        // key is passed on.
        return wizard.text[0] == '\0' ? ExecuteSelected() : 0;
    }
    case VK_ESCAPE:
        return GoBack();
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        // The page never scrolls: the keys are only consumed.
        return 1;
    default:
        return 0;
    }
}

void CViewMenuPage::OnLButtonDown(UINT nFlags, CPoint point)
{
    CKxBaseView::OnLButtonDown(nFlags, point);
    // The click is handled here only when the list is the sole registered object.
    if (GetObjectList().size() != 1 || !m_pList)
        return;
    CPoint logical = point;
    DPtoLP(&logical);
    m_nDragHandle = m_pList->HitTest(logical.x, logical.y, this, TRUE, nFlags);
    m_pList->OnOpen(m_nDragHandle, this);
}

void CViewMenuPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // These keys go to the chart page and end here if it opens; otherwise they reach the base
    // class. F12 reaches the base class after its command has been sent.
    if (nChar == VK_F3 || nChar == VK_F4 || nChar == VK_F6) {
        if (CViewCutPage* page = menupage::PageView(menupage::kChartPageType)) {
            page->SendMessage(WM_KEYDOWN, nChar, 0);
            return;
        }
    } else if (nChar == VK_F12) {
        CPageFrame* frame = menupage::ActiveFrame();
        if (!frame)
            return;
        frame->SendMessage(WM_COMMAND, menupage::kF12Command, 0);
    }
    CKxBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Opens the chart page first because its frame receives the command; an id of 0 just opens it. The
// cut page is asked for after the command has run, so the focus goes to the one current by then.
void CViewMenuPage::RunPageCommand(UINT id)
{
    UINT command = id;
    CPageFrame* frame = OpenPageByType(menupage::kChartPageType, TRUE, nullptr, 0, 0);
    if (!frame)
        return;
    if (command != 0)
        frame->SendMessage(WM_COMMAND, command, 0);
    if (CWnd* view = frame->GetCurrentCutPage())
        view->SetFocus();
}

void CViewMenuPage::OnPageCommand(UINT id) { RunPageCommand(id); }

// Runs the selected entry; the first matching branch wins. The command text is tested after the
// frame commands 29005 to 29035 but before the exit and page commands, so an entry with both a
// text and a page id runs the text.
int CViewMenuPage::ExecuteSelected()
{
    using namespace menupage;
    const int selected = m_pList ? m_pList->GetCurSel() : -1;
    if (selected < 0 || !m_CurMenu)
        return 0;
    const int position = selected + 1;
    const UINT id = ::GetMenuItemID(m_CurMenu, position);
    std::string text = ItemText(m_CurMenu, position);
    SplitMenuText(text);
    CPageFrame* frame = ActiveFrame();
    // GetMenuItemID gives this value for an entry that opens a submenu. The position is recorded
    // so that GoBack can retrace the way.
    if (id == 0xFFFFFFFFu) {
        m_Path.push_back(position);
        m_CurMenu = ::GetSubMenu(m_CurMenu, position);
        BuildMenuList(0);
    } else if (id == 0) {
    } else if (id >= kFirstFrameCommand && id <= kLastFrameCommand) {
        if (frame)
            frame->SendMessage(WM_COMMAND, id, 0);
    } else if (!text.empty()) {
        OpenMenuCommand(text);
    } else if (id == kExitCommand) {
        if (frame)
            frame->SendMessage(WM_COMMAND, kExitCommand, 0);
    } else {
        RunPageCommand(id);
    }
    return 1;
}

// Finds the parent level by walking from the root along the shortened path. With {3, 2} it removes
// 2, opens the submenu at 3 and selects index 1, the entry that had been opened. At the root it
// returns 0.
int CViewMenuPage::GoBack()
{
    if (m_Path.empty())
        return 0;
    const int opened = m_Path.back();
    m_Path.pop_back();
    HMENU level = m_RootMenu.GetSafeHmenu();
    for (int position : m_Path)
        level = ::GetSubMenu(level, position);
    m_CurMenu = level;
    BuildMenuList(opened - 1);
    return 1;
}

// Turns a command such as "36;48" into a page item, opens the page for its kind and shows the item
// there. Returns 0 for an unknown kind, a cancelled selection or a page that does not open.
int CViewMenuPage::OpenMenuCommand(const std::string& command)
{
    using namespace menupage;
    if (command.empty() || !ActiveFrame())
        return 0;
    const std::vector<std::string> fields = SplitMenuFields(command, ';');
    const int32_t kind = std::atoi(fields[0].c_str());
    PageItem item{};
    item.value0 = kind;
    const StockSelector& select = CurrentStockSelector();
    // The selection is asked for before the target page is opened, so cancelling opens nothing.
    const auto chosen = [&](int mode) { return select && select(mode, item); };
    CViewCutPage* target = nullptr;
    bool request = true;
    if (kind == 36 || kind == 96 || kind == 105) {
        // Kind 105 gets 0. The others keep the low 16 bits of the second field, or 48 without one:
        // 65584 is 0x10030 and also gives 48.
        item.value1 = kind == 105 ? 0 : (fields.size() > 1 && !fields[1].empty() ? std::atoi(fields[1].c_str()) & 0xFFFF : 48);
        if (!chosen(kSelectSecurity))
            return 0;
        target = PageView(kChartPageType);
    } else if (kind == 130) {
        item.value1 = ModeOf(fields, 0x8000, 0x8100);
        item.code.marketType = kDefaultMarket;
        if (!chosen(kSelectMarket))
            return 0;
        std::string name;
        CPageFrame* frame = ActiveFrame();
        // A page file named for the selected code is tried first; the report page is opened by
        // type only if that gives no frame.
        CPageFrame* opened = CViewCutPage::GetPageFileName(&item.code, kReportPageType, name) && frame
                                    ? frame->OpenPageByName(name, &item.code)
                                    : nullptr;
        target = opened ? dynamic_cast<CViewCutPage*>(opened->GetCurrentCutPage()) : PageView(kReportPageType);
    } else if (kind == 132) {
        item.value1 = ModeOf(fields, 0x100, 0x84);
        item.code.marketType = kDefaultMarket;
        target = MultiChartView();
    } else if (kind == 256) {
        item.value1 = ModeOf(fields, 0x8000, 0x8100);
        item.code.marketType = kDefaultMarket;
        if (!chosen(kSelectMarket))
            return 0;
        // Clears the code after the selection, so the item names only a market.
        std::memset(item.code.code, 0, sizeof item.code.code);
        target = MultiChartView();
    } else if (kind == 272) {
        item.value1 = ModeOf(fields, 0x100, 0x140);
        item.code.marketType = kDefaultMarket;
        if (!chosen(kSelectMarket))
            return 0;
        // The low byte picks the page: "74" becomes 0x14A, whose low byte is 74, and opens the
        // multi page, while the default 0x140 ends in 64 and opens the report page.
        target = (item.value1 & 0xFF) == 74 ? MultiChartView() : PageView(kReportPageType);
    } else if (kind == 80) {
        // This kind has no default mode, so the second field is required. It also skips the
        // RequestAll below.
        if (fields.size() < 2 || fields[1].empty())
            return 0;
        item.value1 = std::atoi(fields[1].c_str());
        request = false;
        target = PageView(kInfoPageType);
    } else if (kind >= 16 && kind <= 34) {
        const StockCodeInfo* index = GetIndexStock(kind);
        if (!index)
            return 0;
        item.code = index->code;
        target = PageView(kChartPageType);
    } else {
        return 0;
    }
    if (!target)
        return 0;
    // The item is shown before RequestAll, so the page already holds it when the request is made.
    target->ShowStockPage(&item, true, true, 0, 0, false);
    target->MoveMainObject(CRect(), -1);
    if (request)
        target->RequestAll();
    target->SetFocus();
    return 1;
}
