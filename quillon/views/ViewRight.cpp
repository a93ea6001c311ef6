/*
 * Runs the right panel: a tab strip picks a panel kind, which is shown by the panel manager or by
 * a header window of its own kept in m_PanelWnds. Tab clicks, commands and loading all end in the
 * same steps: remember the kind in m_nPanelKind, give the security to the header window if there
 * is one, and select the kind in the manager. Commands in the header range go to RunHeaderCommand,
 * which hides, places, fills or queries the window. Keys and the wheel go to the header window of
 * the current kind, else to the manager. The strip and the manager may both be absent, so most
 * paths test for them.
 */
#include "ViewRight.h"

#include "TabRight.h"
#include "ViewTablePages.h"

#include <CutRBottom.h>
#include <CutRMainManager.h>
#include <DefRightBase.h>
#include <ExchangeRecords.h>
#include <PageFrame.h>
#include <GridTableKeys.h>
#include <MoveCostDlg.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <kxplat/Archive.h>

#include <cstdlib>

namespace viewright {

constexpr int32_t kRightViewKind = 10;
constexpr uint32_t kViewWebOnly = 0x2000000;
constexpr uint32_t kLinkOptionKeys = 2;
constexpr int kDragCurrentStock = 4096;
constexpr int32_t kDragAnyStock = 4097;
constexpr int kCodeChanged = 34;
constexpr UINT kWheelMarker = 0xF000;
constexpr DWORD kStripStyle = 0x56000000;
constexpr int kOptionCostShown = 0x400000;  // the K-line pages draw the cost distribution

std::string PanelKey(int kind) { return std::to_string(kind); }

bool IsHeaderKind(int kind) { return kind >= kPanelFinance && kind <= kPanelHeaderLast; }

// True for 0x1100 and 0x110E. False for 0x1101 because of its last digit, for 0x1000 because its
// second digit is zero, and for 0x2100 because of its first. The panel refuses securities of such
// markets in ShowStock and ShowTypedSecurity.
bool IsIndexLike(uint16_t marketType)
{
    return (marketType & 0xF000) == 0x1000 && (marketType & 0x0F00) != 0 &&
           ((marketType & 0xF) == 0 || (marketType & 0xF) == 0xE);
}

// Asks a header window for its data request; its packet joins the
// record's arrays. The value panel reads its own request record.
LRESULT SendHeaderRequest(CWnd& window, int kind, const PanelCommandRecord& record)
{
    int length = 0;
    LRESULT answer = 0;
    // One message carries two different record types, told apart by the kind in wParam. The
    // records point at local variables, so the message must be sent and not posted.
    if (kind == kPanelChartValue) {
        ValueRequestInfo request;
        request.serial = static_cast<int*>(record.rectOrSerial);
        request.length = &length;
        request.packets = record.packets;
        request.lengths = record.lengths;
        request.keep = static_cast<std::vector<StockCodeInfo*>*>(record.windowOrCodes);
        answer = window.SendMessage(g_msgQuorParentMsg, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&request));
    } else {
        // This record reports its length through a 16-bit pointer, so a separate variable takes it
        // and is widened after the call.
        int16_t shortLength = 0;
        ParentNotifyInfo request;
        request.code = kind;
        request.serial = static_cast<int*>(record.rectOrSerial);
        request.length = &shortLength;
        request.stock = record.stock;
        answer = window.SendMessage(g_msgQuorParentMsg, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&request));
        length = shortLength;
    }
    PacketBuffer packet(reinterpret_cast<uint8_t*>(answer));
    if (packet && length > 0 && record.packets && record.lengths) {
        // Both arrays grow together, so that entry i of lengths belongs to entry i of packets.
        record.packets->push_back(std::move(packet));
        record.lengths->push_back(static_cast<int16_t>(length));
    }
    // RunHeaderCommand tests this value only for zero; it is not to be used as a pointer, since
    // the bytes were handed to the packet buffer above.
    return answer;
}

}  // namespace viewright

IMPLEMENT_DYNCREATE(CViewRight, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewRight, CViewCutPage)
    ON_COMMAND_RANGE(40000, 40040, &CViewRight::OnPanelCommand)
    ON_REGISTERED_MESSAGE(g_msgTabActiveChange, &CViewRight::OnTabChange)
END_MESSAGE_MAP()

CViewRight::CViewRight() { SetPageKind(viewright::kRightViewKind); }

// Covers a view whose OnDestroy never ran; after a normal OnDestroy the map is already empty and
// this does nothing.
CViewRight::~CViewRight() { DeletePanelWindows(); }

// Null when the strip could not be created in OnCreate.
CTabRight* CViewRight::GetTabStrip() const { return dynamic_cast<CTabRight*>(m_pCoolTab.get()); }

CCutRMainManager* CViewRight::Manager() { return dynamic_cast<CCutRMainManager*>(GetRightPanelManager()); }

int CViewRight::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CViewCutPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The strip is this view's for good: it is never shown or hidden as a
    // page's tab strip is.
    auto strip = std::make_unique<CTabRight>();
    // The strip is kept only when its window was made. A failure does not stop the view: it goes
    // on without tabs, and HandleKey then takes its path without a strip.
    if (strip->Create(this, viewright::kStripStyle, static_cast<UINT>(-1)))
        m_pCoolTab = std::move(strip);
    return 0;
}

void CViewRight::OnDestroy()
{
    DeletePanelWindows();
    CViewCutPage::OnDestroy();
}

void CViewRight::OnInitialUpdate()
{
    // A scroll view needs a mapping mode before it first paints; with a size of zero it shows no
    // scroll bars.
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{0, 0});
    AdoptManagerAsMainObject(GetRightPanelManager(nullptr));
    if (RightPanelShowsOnlyWeb()) {
        SelectKindInManager(kPanelWeb);
        SetViewFlags(viewright::kViewWebOnly, true);
    }
}

CWnd* CViewRight::FindPanelWindow(int kind) const
{
    const auto found = m_PanelWnds.find(viewright::PanelKey(kind));
    return found == m_PanelWnds.end() ? nullptr : found->second.get();
}

// Takes over the window in every case. The first window of a kind stays: a second one is destroyed
// and FALSE returned, so pointers to the first remain good.
BOOL CViewRight::RegisterPanelWindow(int kind, std::unique_ptr<CWnd> window)
{
    if (!window)
        return FALSE;
    if (FindPanelWindow(kind)) {
        if (window->GetSafeHwnd())
            window->DestroyWindow();
        return FALSE;
    }
    m_PanelWnds[viewright::PanelKey(kind)] = std::move(window);
    return TRUE;
}

// The grid goes first, then the window, and the C++ objects last with the map. Destroying the
// window while its object is still whole lets the derived class handle its own destroy messages.
void CViewRight::DeletePanelWindows()
{
    for (auto& [key, window] : m_PanelWnds) {
        if (auto* header = dynamic_cast<CDefRightBase*>(window.get()))
            header->DestroyGrid();
        if (window->GetSafeHwnd())
            window->DestroyWindow();
    }
    m_PanelWnds.clear();
}

// Answers null also for a registered object whose window is gone, so that keys and the wheel fall
// through to the manager.
CWnd* CViewRight::CurrentHeaderWindow() const
{
    CWnd* window = FindPanelWindow(m_nPanelKind);
    return window && ::IsWindow(window->GetSafeHwnd()) ? window : nullptr;
}

void CViewRight::ShowKindInHeader(int kind)
{
    if (auto* header = dynamic_cast<CDefRightBase*>(FindPanelWindow(kind)))
        header->ShowStock(kind, GetCurrentStock());
}

void CViewRight::SelectKindInManager(int kind)
{
    if (CCutRMainManager* manager = Manager())
        manager->SelectTableKind(kind);
}

// Answers only the cost kind, with the kind itself even when the strip has no such tab; any other
// kind gets -1.
int CViewRight::SelectPanelTab(int kind)
{
    if (kind != kPanelCost)
        return -1;
    // Each tab carries its panel kind, cast to a pointer, as its data; the search goes by that
    // value.
    if (CTabRight* strip = GetTabStrip())
        if (const int index = strip->FindPanelTab(reinterpret_cast<void*>(intptr_t{kPanelCost})); index >= 0)
            strip->SetCurSel(index);
    return kPanelCost;
}

void CViewRight::OnRightPanelKind(UINT id)
{
    const int kind = static_cast<int>(id);
    m_nPanelKind = kind;
    CTabRight* strip = GetTabStrip();
    if (strip)
        strip->SetCurSel(strip->FindPanelTab(reinterpret_cast<void*>(intptr_t{kind})));
    if (kind >= kPanelFinance && kind <= kPanelChartValue) {
        // The header window is made at first use, and before ShowKindInHeader, which does nothing
        // for a kind without a window.
        if (!FindPanelWindow(kind) && strip)
            strip->CreatePanelWindow(this, kind, -1);
        ShowKindInHeader(kind);
    }
    SelectKindInManager(kind);
    Invalidate(FALSE);
}

// Returns 1 only when the panel changed. A missing notice counts as a selection, and an index
// without a panel kind is ignored.
LRESULT CViewRight::OnTabChange(WPARAM index, LPARAM lParam)
{
    const auto* notice = reinterpret_cast<const CoolTabNotice*>(lParam);
    // A click sends a selection and then a repeat: the panel changes once.
    if (notice && (notice->Code == kTabHover || notice->Code == kTabLeftItemRightClick ||
                   notice->Code == kTabItemRan || notice->Code == kTabSelectedAgain))
        return 0;
    CTabRight* strip = GetTabStrip();
    const int kind = strip ? strip->PanelKindAt(static_cast<int>(index)) : -1;
    if (kind < 0)
        return 0;
    ShowKindInHeader(kind);
    SelectKindInManager(kind);
    m_nPanelKind = kind;
    Invalidate(FALSE);
    return 1;
}

int CViewRight::ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                              bool forceTrend)
{
    const int result = CViewCutPage::ShowStockPage(item, withSecurity, request, extra1, extra2, forceTrend);
    CTabRight* strip = GetTabStrip();
    if (!strip)
        return result;
    if (item && extra1 == 0) {
        // For this view value1 of the page item is the panel kind; it is read only when extra1 is
        // zero.
        const int kind = item->value1;
        strip->CreatePanelWindow(this, kind, -1);
        m_nPanelKind = kind;
        OnRightPanelKind(static_cast<UINT>(kind));
    }
    // Shown as a page, the panel keeps the kind of its item: no strip.
    ClearViewFlags(kViewTabStripRoom, false);
    if (strip->GetSafeHwnd())
        strip->ShowWindow(SW_HIDE);
    return result;
}

// Without data the window is hidden; with a record it is shown and then asked for its request,
// moved, or given its security. Returns 0 when the kind has no live window, or when a request
// brought no answer.
int CViewRight::RunHeaderCommand(int kind, void* data)
{
    CWnd* window = FindPanelWindow(kind);
    if (!window || !::IsWindow(window->GetSafeHwnd()))
        return 0;
    auto* record = static_cast<PanelCommandRecord*>(data);
    if (!record) {
        if (window->IsWindowVisible()) {
            window->ShowWindow(SW_HIDE);
            // Hiding also disables the window, so it takes no input; showing must enable it again,
            // as the branch below does.
            window->EnableWindow(FALSE);
        }
        return 1;
    }
    if (!window->IsWindowVisible()) {
        window->ShowWindow(SW_SHOW);
        window->EnableWindow(TRUE);
    }
    // Must be tested before the rectangle: when the action equals the kind, rectOrSerial points at
    // a serial number, and reading it as a rectangle would place the window at random.
    if (record->action == kind)
        return viewright::SendHeaderRequest(*window, kind, *record) ? 1 : 0;
    if (auto* rect = static_cast<RECT*>(record->rectOrSerial)) {
        // The rectangle is in logical units and MoveWindow wants device units; the copy keeps the
        // caller's rectangle as it was.
        CRect place(*rect);
        LPtoDPRect(&place);
        window->MoveWindow(&place);
    } else if (auto* header = dynamic_cast<CDefRightBase*>(window)) {
        header->GetGrid(record->stock);
    }
    return 1;
}

int CViewRight::ExecuteCommand(UINT command, CKxBase* sender, void* data)
{
    const int kind = static_cast<int>(command);
    // Header kinds end here and do not reach the base class, while the cost kind below goes on to
    // it after its own steps.
    if (kind >= kPanelFinance && kind <= kPanelHeaderLast)
        return RunHeaderCommand(kind, data);
    if (kind == kPanelCost) {
        // The cost pane shown, by its tab as by its command: the K-line
        // pages draw their distribution into it from now on.
        if (CPublicData* settings = GetPublicData())
            settings->SetOptionBits(viewright::kOptionCostShown, 0);
        RefreshActiveMoveCost();
        // The chart hands the pane its price range when it paints.
        if (CViewCutPage* chart = GetLinkedView(); chart && chart != this)
            chart->RedrawObject(nullptr);
    }
    return CViewCutPage::ExecuteCommand(command, sender, data);
}

// The manager's security comes first, set into a copy of this page's item so that its kind and
// values stay; then the linked view's answer, then the base's.
PageItem CViewRight::GetCurrentCode()
{
    if (CCutRMainManager* manager = Manager())
        if (const StockCodeInfo* stock = manager->GetStock()) {
            PageItem item = m_pageItem;
            item.code = stock->code;
            return item;
        }
    // The test against this view prevents endless recursion when the view is linked to itself.
    if (CViewCutPage* linked = GetLinkedView(); linked && linked != this)
        return linked->GetCurrentCode();
    return CViewCutPage::GetCurrentCode();
}

// Refuses with FALSE, leaving the panel as it was, when a table window is present, no security is
// given, or the market is index-like.
BOOL CViewRight::ShowStock(const StockCodeInfo* stock, int, PageItem*, const std::vector<StockCodeInfo*>*)
{
    if (HasTableWindow() || !stock || viewright::IsIndexLike(stock->code.marketType))
        return FALSE;
    if (CCutRMainManager* manager = Manager())
        manager->ChangeStock(stock, stock);
    Invalidate(FALSE);
    return TRUE;
}

// 0 means the data was not handled. A security that fails the market match returns 4096 without
// changing anything, and an accepted one goes on as if Enter had been pressed.
int CViewRight::HandleDragData(int kind, void* data)
{
    if (kind != viewright::kDragCurrentStock)
        return 0;
    const auto* record = static_cast<const DragDataRecord*>(data);
    if (record && record->command == viewright::kDragAnyStock)
        return 0;
    const StockCodeInfo* stock = record ? ::GetStock(&record->stock, false) : nullptr;
    if (!CheckMarketMatch(this, kMarketMatchKind, stock))
        return viewright::kDragCurrentStock;
    return HandleKey(VK_RETURN, 1, 0);
}

// Needs a strip; HandleKey checks that before the call. It returns 1 for every key, so a key
// without effect here is still used up.
int32_t CViewRight::StepTabs(UINT key)
{
    CTabRight* strip = GetTabStrip();
    if (key == VK_UP || key == VK_DOWN) {
        if (CWnd* header = CurrentHeaderWindow())
            header->SendMessage(WM_KEYDOWN, key, 0);
        else if (CCutRMainManager* manager = Manager())
            manager->OnKeyInput(key, 1, 0);
        return 1;
    }
    const int count = strip->GetItemCount();
    if ((key != VK_ADD && key != VK_SUBTRACT) || count == 0)
        return 1;
    const int current = strip->GetCurSel();
    // Wraps at both ends: with five tabs, plus on tab 4 goes to 0 and minus on tab 0 goes to 4.
    // With none selected (-1), plus gives 0 and minus gives 4.
    const int next = key == VK_ADD ? (current + 1 >= count ? 0 : current + 1) : (current <= 0 ? count - 1 : current - 1);
    strip->SetCurSel(next);
    // The panel itself changes through this message, which arrives in OnTabChange as a click
    // would. The notice is a local variable, so it has to be sent, not posted.
    CoolTabNotice notice{kTabSelected, strip};
    SendMessage(g_msgTabActiveChange, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(&notice));
    return 1;
}

// Relies on HandleKey having checked that a manager exists, since Page Up and Page Down ask it for
// the current security.
int32_t CViewRight::ShowTypedSecurity(UINT nChar)
{
    CCutRMainManager* manager = Manager();
    const StockCodeInfo* stock = nullptr;
    if (nChar == VK_RETURN) {
        // Text of one or two characters is not taken as a security and goes to the base class with
        // the Enter key.
        if (ForwardedWizardText().size() <= 2)
            return CViewCutPage::HandleKey(nChar, 1, 0);
        stock = ForwardedWizardStock();
    } else if (nChar == VK_ESCAPE) {
        return StepBack(1);
    } else if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        stock = StepCode(manager->GetStock(), nChar == VK_NEXT);
    } else {
        return CViewCutPage::HandleKey(nChar, 1, 0);
    }
    if (!stock || viewright::IsIndexLike(stock->code.marketType))
        return 0;
    // The panel changes first, then the other views are told; a missing or index-like security
    // returned above, so neither happens for it.
    manager->ChangeStock(stock, stock);
    ChangeStockAll(viewright::kCodeChanged, stock, 1);
    return 1;
}

// Function keys go to the base class before anything else. With a strip, StepTabs then takes all
// the remaining keys, so typed securities are reached only on a panel without a strip.
int CViewRight::HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_ADD || nChar == VK_SUBTRACT) && !m_bPassingToParent) {
        // The parent may hand the key back to this view.
        m_bPassingToParent = true;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_KEYDOWN, nChar, 0);
        m_bPassingToParent = false;
    }
    if (nChar >= VK_F1 && nChar <= VK_F24)
        return CViewCutPage::HandleKey(nChar, nRepCnt, nFlags);
    if (GetTabStrip())
        return StepTabs(nChar);
    if (TestLinkOption(viewright::kLinkOptionKeys) && Manager() && GetParentChildFrame())
        return ShowTypedSecurity(nChar);
    return 0;
}

BOOL CViewRight::OnMouseWheel(UINT keys, short delta, CPoint point)
{
    // The point is in screen coordinates, like the window rectangle, so no conversion is needed.
    if (CWnd* header = CurrentHeaderWindow()) {
        CRect area;
        header->GetWindowRect(&area);
        if (!area.PtInRect(point))
            return CViewCutPage::OnMouseWheel(keys | viewright::kWheelMarker, delta, point);
        // One key press for each full 120 of the delta: -360 sends Down three times, while 60
        // sends nothing, yet the wheel still counts as handled.
        for (int notches = std::abs(delta) / 120; notches > 0; --notches)
            header->SendMessage(WM_KEYDOWN, delta > 0 ? VK_UP : VK_DOWN, 0);
        return TRUE;
    }
    if (CCutRMainManager* manager = Manager(); manager && manager->OnMouseWheel(keys, delta, point.x, point.y))
        return TRUE;
    return CViewCutPage::OnMouseWheel(keys | viewright::kWheelMarker, delta, point);
}

void CViewRight::AdoptManagerAsMainObject(CCutBase* manager)
{
    // Only an empty place is filled, so repeated calls change nothing once a main object is set.
    if (manager && !GetMainObject())
        SetMainObject(manager);
}

void CViewRight::MoveMainObject(RECT rect, int mode)
{
    // Tried again at each layout, because the manager may have been missing in OnInitialUpdate.
    AdoptManagerAsMainObject(GetRightPanelManager());
    CViewCutPage::MoveMainObject(rect, mode);
    if (CTabRight* strip = GetTabStrip(); strip && strip->GetSafeHwnd())
        strip->Invalidate(FALSE);
}

void CViewRight::SerializeObjects(CArchive& ar)
{
    CViewCutPage::SerializeObjects(ar);
    if (ar.IsStoring()) {
        // The kind follows the base class's data, and loading must read in the same order; a field
        // added on one side only would shift everything stored after it.
        ar << m_nPanelKind;
        return;
    }
    ar >> m_nPanelKind;
    // Loading goes through the command path, so the tab, the header window and the manager all
    // follow the stored kind, not just the field.
    OnRightPanelKind(static_cast<UINT>(m_nPanelKind));
}
