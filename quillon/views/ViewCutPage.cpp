/*
 * Runs a page view that shows either a main chart object or a table window and passes layout,
 * requests and received data to the one it has. Links to the surrounding windows come from walking
 * up the parents: to the page frame for its views, and to a split view for the analysis unit. A
 * change of security finds the linked views by unit, shows the record in each and gathers their
 * packets under one serial before sending. The right panel's registered objects must leave the
 * lists before the base class deletes the rest.
 */
#include "ViewCutPage.h"

#include "CutPageBox.h"
#include "KxSplitViewBase.h"
#include "QuorCoolTab.h"
#include "StSplitterWnd.h"
#include "TableBaseWnd.h"

#include <ChartServices.h>
#include <DlgExRightList.h>
#include <CutBase.h>
#include <PageFrame.h>
#include <KxDrawObj.h>
#include <KxGridTable.h>
#include <OutsideModules.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <commlet/Commlet.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>

namespace {

constexpr int kCommEventComplete = 4;
constexpr int kAutoPageTurnOption = 26165;
constexpr UINT kPageDownKey = 0x22;
constexpr int kDailyTechParameter = 0x30006;
constexpr int kIndexPageParameter = 48;
// One combined request at once, operator 1.
constexpr uint32_t kChangeStockRequestFlags = 0x1201;

// Not owned: the destructor of the view it names sets it back to null.
CViewCutPage* g_currentCutPage = nullptr;

// Report commands of WM_USER+100 by wParam.
struct ReportCommandRow {
    WPARAM code;
    int command;
};
constexpr ReportCommandRow kReportCommands[] = {
    {1, 26203}, {2, 26204}, {3, 26206}, {5, 26201}, {6, 26202}, {7, 26205}, {10, 26221},
};

bool IsInformationNotice(const CommNotify* notify)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    return notify && hooks.isInformationConnection && hooks.isInformationConnection(notify->handle);
}

// The view's own manager, never the one of the view beside it.
CKxDrawObj* RightPanelOf(CViewCutPage* view)
{
    return view ? dynamic_cast<CKxDrawObj*>(view->CKxView::GetRightPanelManager()) : nullptr;
}

// The panel and what it registered with the view beside itself: its own
// objects and its children, which it deletes with itself.
void CollectPanelObjects(CKxBase* object, std::set<const CKxBase*>& tree)
{
    // A failed insert means the object was already visited, which ends the recursion on shared or
    // circular children.
    if (!object || !tree.insert(object).second)
        return;
    auto* cut = dynamic_cast<CCutBase*>(object);
    if (!cut)
        return;
    std::vector<const CKxBase*> owned;
    cut->AppendOwnedViewObjects(owned);
    tree.insert(owned.begin(), owned.end());
    for (auto* children : {&cut->LayoutChildren(), &cut->DataChildren()})
        for (CKxBase* child : *children)
            CollectPanelObjects(child, tree);
}

}  // namespace

IMPLEMENT_DYNCREATE(CViewCutPage, CKxBaseView)

BEGIN_MESSAGE_MAP(CViewCutPage, CKxBaseView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_USER + 100, &CViewCutPage::OnReportCommandMessage)
    ON_MESSAGE(WM_USER + 102, &CViewCutPage::OnDropPaneMessage)
    ON_MESSAGE(WM_USER + 103, &CViewCutPage::OnUnsplitMessage)
    ON_MESSAGE(WM_USER + 104, &CViewCutPage::OnRequestAllMessage)
    ON_MESSAGE(WM_USER + 105, &CViewCutPage::OnIsActiveFrameMessage)
    ON_COMMAND(30228, &CViewCutPage::OnTradingCommand)
    ON_MESSAGE(WM_USER + 101, &CViewCutPage::OnChartNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CViewCutPage::OnCompileDragData)
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_REGISTERED_MESSAGE(g_msgTabActiveChange, &CViewCutPage::OnIndicatorTabChanged)
    ON_COMMAND_RANGE(30234, 30234, &CViewCutPage::OnVipChartCommand)
    ON_COMMAND(30248, &CViewCutPage::OnTrendInOtherFrameCommand)
    ON_COMMAND_RANGE(30284, 30289, &CViewCutPage::OnVipChartCommand)
    ON_COMMAND(30290, &CViewCutPage::OnGannParametersCommand)
    ON_COMMAND(30222, &CViewCutPage::OnTechPageCommand)
    ON_COMMAND(kTrendPageCommand, &CViewCutPage::LoadTrendPageFile)
    ON_COMMAND_RANGE(28402, 28412, &CViewCutPage::OnMinuteCommand)
    ON_UPDATE_COMMAND_UI_RANGE(28402, 28412, &CViewCutPage::OnUpdateMinuteCommand)
    ON_COMMAND_RANGE(28413, 28463, &CViewCutPage::OnChartObjectCommand)
    ON_COMMAND_RANGE(28713, 28751, &CViewCutPage::OnChartObjectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(28713, 28751, &CViewCutPage::OnUpdateChartCommand)
    ON_COMMAND_RANGE(30252, 30253, &CViewCutPage::OnChartObjectCommand)
    ON_COMMAND_RANGE(28464, 28489, &CViewCutPage::OnIndexChartCommand)
    ON_COMMAND_RANGE(29036, 29066, &CViewCutPage::OnCommonIndicatorCommand)
    ON_COMMAND_RANGE(29067, 29087, &CViewCutPage::OnIndicatorGroupCommand)
    ON_COMMAND_RANGE(29443, 29454, &CViewCutPage::OnMaGroupCommand)
    ON_COMMAND_RANGE(30198, 30200, &CViewCutPage::OnBrokerViewCommand)
    ON_COMMAND_RANGE(40000, 40040, &CViewCutPage::OnRightPanelCommand)
    ON_UPDATE_COMMAND_UI_RANGE(40000, 40040, &CViewCutPage::OnUpdateRightPanelCommand)
END_MESSAGE_MAP()

CViewCutPage::CViewCutPage() { CViewCutPage::ResetState(); }

CViewCutPage::~CViewCutPage()
{
    // OnDestroy runs this too, so every step in it has to stand a second call on the same view.
    CViewCutPage::RemoveAllObjects();
    // The program's one "高级复权" window goes with any page view.
    CloseExRightsWindow();
    if (g_currentCutPage == this)
        g_currentCutPage = nullptr;
}

CViewCutPage* CViewCutPage::GetCurrentCutPage() { return g_currentCutPage; }
void CViewCutPage::SetCurrentCutPage(CViewCutPage* view) { g_currentCutPage = view; }

// Sets the pointers to null without freeing what they name, so a view in use needs
// RemoveAllObjects first.
void CViewCutPage::ResetState()
{
    CKxView::ResetState();
    m_splitSizes = {};
    m_pSelf = this;
    m_pSplitter = nullptr;
    m_pPane1 = m_pPane2 = nullptr;
    m_pLinkedView = nullptr;
    m_pTableWnd = nullptr;
    m_nWorkState = 0;
    m_nTabId = -1;
}

void CViewCutPage::RemoveAllObjects()
{
    m_nWorkState = 0;
    DestroyTableWindows();
    m_pTableWnd = nullptr;
    DestroySplitter();
    // The manager is the view's own, and so is all it registered: none of it
    // is for the base to delete.
    if (CCutBase* panel = m_pOwnedPanel.get()) {
        // The set is built while the panel still lives, then its members leave both lists. Left in
        // m_objects, they would be deleted by the base call and again with the panel itself.
        std::set<const CKxBase*> tree;
        CollectPanelObjects(panel, tree);
        const auto inPanel = [&tree](const CKxBase* object) { return tree.count(object) != 0; };
        std::erase_if(m_objects, inPanel);
        std::erase_if(m_selection, inPanel);
    }
    CKxBaseView::RemoveAllObjects();
    m_pOwnedPanel.reset();
    m_pToolBar.reset();
}

int CViewCutPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKxBaseView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (CPageFrame* frame = GetParentChildFrame())
        SetDataManager(frame);
    m_btnPage.Create("My button", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), this, kPageButtonId);
    m_btnPage.ShowWindow(SW_HIDE);
    return 0;
}

// Objects go while the window still exists, and the base handler runs last. The frame's active
// pointer is cleared only if this view is the focus or active one, so the frame keeps no pointer
// to a destroyed view and another view's focus is left alone.
void CViewCutPage::OnDestroy()
{
    CViewCutPage::RemoveAllObjects();
    KillTimer(kTimerAutoPageTurn);
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    if (CPageFrame* frame = GetParentChildFrame()) {
        if (frame->GetFocusView() == this || frame->GetActiveView() == this)
            frame->SetActiveViewPointer(nullptr);
    }
    CKxBaseView::OnDestroy();
}

void CViewCutPage::OnInitialUpdate()
{
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{0, 0});
    if (CPageFrame* frame = GetParentChildFrame(); frame && !frame->GetMainView())
        frame->SetMainView(this, FALSE);
}

void CViewCutPage::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    if (std::abs(cx) + std::abs(cy) == 0 || GetMapMode() == 0)
        return;
    RecalcLayout();
    MoveMainObject(CRect(), 0);
}

CPageFrame* CViewCutPage::GetParentChildFrame() const
{
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* frame = dynamic_cast<CPageFrame*>(parent))
            return frame;
    return nullptr;
}

CKxBaseView* CViewCutPage::GetCutPage()
{
    // below trails one step behind parent, so at the frame it is the frame's direct child. That
    // child must itself be a cut page, otherwise the result is null.
    CWnd* below = this;
    for (CWnd* parent = GetParent(); parent; below = parent, parent = parent->GetParent())
        if (dynamic_cast<CPageFrame*>(parent))
            return dynamic_cast<CViewCutPage*>(below);
    return nullptr;
}

CViewCutPage* CViewCutPage::OutermostCutPage()
{
    CPageFrame* frame = GetParentChildFrame();
    // The frame's current page goes first, then this view's own chain, so the result may be a page
    // that does not contain this view.
    if (frame)
        if (auto* current = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()))
            if (auto* outer = dynamic_cast<CViewCutPage*>(current->GetCutPage()))
                return outer;
    return dynamic_cast<CViewCutPage*>(GetCutPage());
}

CPageFrame* CViewCutPage::ActivePageFrame()
{
    ViewHostHooks& hooks = GetViewHostHooks();
    return hooks.activeChildFrame ? dynamic_cast<CPageFrame*>(hooks.activeChildFrame()) : nullptr;
}

BOOL CViewCutPage::IsActiveView()
{
    CPageFrame* frame = GetParentChildFrame();
    return frame && frame->GetFocusView() == this;
}

// An empty rectangle, as OnSize and ShowStock pass, means the client area. The main object is
// placed in that rectangle as it stands, while a table window needs device units and is converted
// first. mode has no effect.
void CViewCutPage::MoveMainObject(RECT rect, int mode)
{
    (void)mode;
    CRect target(rect);
    if (CKxBase* main = GetMainObject()) {
        if (target.IsRectEmpty())
            GetClientArea(&target);
        if (!target.IsRectEmpty())
            main->MoveTo(&target, this);
    } else if (HasTableWindow()) {
        if (target.IsRectEmpty())
            GetClientArea(&target);
        LPtoDPRect(&target);
        m_pTableWnd->MoveWindow(&target, FALSE);
    }
    RecalcLayout();
}

// ---------------------------------------------------------------- requests

BOOL CViewCutPage::HasTableWindow()
{
    // The parent test excludes a table window that has been moved into another view, though the
    // pointer here still names it.
    return m_pTableWnd && ::IsWindow(m_pTableWnd->GetSafeHwnd()) && m_pTableWnd->GetParent() == this;
}

// The main object has precedence: a view that has one never asks its table window.
void CViewCutPage::RequestAll()
{
    if (CKxBase* main = GetMainObject()) {
        main->RequestData();
        return;
    }
    ViewHostHooks& hooks = GetViewHostHooks();
    if (HasTableWindow() && hooks.tableRequestData)
        hooks.tableRequestData(m_pTableWnd);
}

PacketBuffer CViewCutPage::MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                       LengthArray* lengths)
{
    if (CKxBase* main = GetMainObject())
        return main->MakeRequest(serial, length, type, extra, packets, lengths);
    ViewHostHooks& hooks = GetViewHostHooks();
    if (HasTableWindow() && hooks.tableBuildRequest)
        return hooks.tableBuildRequest(m_pTableWnd, serial, length, type, extra, packets, lengths);
    // A null packet with zero length is how the batch builders see that a view had nothing to ask
    // for.
    if (length)
        *length = 0;
    return nullptr;
}

LRESULT CViewCutPage::OnRequestAllMessage(WPARAM, LPARAM)
{
    RequestAll();
    return 0;
}

LRESULT CViewCutPage::OnIsActiveFrameMessage(WPARAM, LPARAM)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* active = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    // The null test matters when both are null, which would otherwise compare as equal.
    return active != nullptr && active == GetParentChildFrame();
}

LRESULT CViewCutPage::OnReportCommandMessage(WPARAM wParam, LPARAM)
{
    for (const ReportCommandRow& row : kReportCommands)
        if (row.code == wParam) {
            OpenReportCommand(static_cast<UINT>(row.command));
            return row.command;
        }
    return -1;
}

LRESULT CViewCutPage::OnDropPaneMessage(WPARAM wParam, LPARAM lParam)
{
    CKxBase* main = GetMainObject();
    return main ? main->TrackDropPane(static_cast<int>(wParam), static_cast<int>(lParam)) : -1;
}

// ---------------------------------------------------------------- received data

std::vector<CViewCutPage*> CViewCutPage::PageCutViews()
{
    std::vector<CViewCutPage*> views;
    if (CPageFrame* frame = GetParentChildFrame())
        for (CWnd* view : frame->GetPageViews())
            if (auto* cut = dynamic_cast<CViewCutPage*>(view); cut && ::IsWindow(cut->GetSafeHwnd()))
                views.push_back(cut);
    return views;
}

LRESULT CViewCutPage::OnCommData(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The page frame sends one view the notice; that view hands it on to
    // every view of the page, each once.
    try {
        // This view handles the notice first; the loop then leaves it out, because the page's list
        // may hold it too.
        HandlePageData(0, notify);
        for (CViewCutPage* view : PageCutViews())
            if (view != this)
                view->HandlePageData(0, notify);
    } catch (const std::exception&) {
        // A chart object that fails on a packet must not take the page down.
    }
    return -2;
}

LRESULT CViewCutPage::HandlePageData(WPARAM wParam, const CommNotify* notify)
{
    // The panel draws in its own view: its tables redraw there.
    CViewCutPage* linked = GetLinkedView();
    // GetLinkedView can return this view itself, whose objects the loops below already serve.
    const auto toLinkedPanel = [&](auto deliver) {
        if (linked && linked != this)
            if (CKxDrawObj* panel = RightPanelOf(linked))
                deliver(panel);
    };
    if (IsInformationNotice(notify)) {
        if (notify->event != kCommEventComplete)
            return 0;
        if (GetMainObject()) {
            // Loops over a copy, since a handler may add or remove objects and so invalidate
            // iterators of m_objects. Information data reaches objects in any state, while
            // ordinary data below skips those in state 0.
            for (CKxBase* object : std::vector<CKxBase*>(m_objects))
                object->OnCommDataAlt(notify, this);
            toLinkedPanel([&](CKxDrawObj* panel) { panel->OnCommDataAlt(notify, linked); });
        }
        return 0;
    }
    // The table window gets the notice whole and its result is returned; no object loop follows.
    if (HasTableWindow())
        return m_pTableWnd->SendMessage(g_msgQuorCommData, wParam, reinterpret_cast<LPARAM>(notify));
    if (!GetMainObject())
        return -2;
    for (CKxBase* object : std::vector<CKxBase*>(m_objects))
        if (object->GetState() != 0)
            object->OnCommData(notify, this);
    if (IsLinkedPanelKind())
        toLinkedPanel([&](CKxDrawObj* panel) { panel->OnCommData(notify, linked); });
    return -2;
}

int CViewCutPage::OnFrameNotify(int code, LPARAM value)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    if (HasTableWindow()) {
        if (hooks.tableApplyStyle)
            hooks.tableApplyStyle(m_pTableWnd);
    } else if (CKxBase* main = GetMainObject()) {
        // Only the focus view acts on the notice; the others just repaint.
        const bool active = IsActiveView() != FALSE;
        main->OnViewMessage(this, active ? static_cast<UINT>(code) : 0, active ? value : 0);
    }
    if (CViewBar* strip = GetCoolTab(); strip && strip->Window() && strip->Window()->IsWindowVisible())
        strip->Window()->Invalidate();
    if (HasSplitter() && reinterpret_cast<CWnd*>(m_pSplitter)->IsWindowVisible())
        reinterpret_cast<CWnd*>(m_pSplitter)->Invalidate();
    // ExistingPageBox is used because GetPageBox could create a box just to repaint it.
    if (CCutPageBox* box = ExistingPageBox(); box && box->GetSafeHwnd() && box->IsWindowVisible())
        box->Invalidate();
    return 1;
}

// ---------------------------------------------------------------- page

int CViewCutPage::GetPageKindCommand()
{
    switch (GetPageItem()->value0) {
    case 36:
    case 105:
        return kPageKindCommandTech;
    case 96:
    case 113:
    case 115:
        return kPageKindCommandTrend;
    case 130: case 131: case 132: case 134: case 135: case 136: case 137: case 144: case 153: case 272:
        return kPageKindCommandReport;
    default:
        return -1;
    }
}

// Copies the part of the code before its first digit at or after start. "IF2406" gives "IF" with
// start 0 and "IF2" with start 3. No terminator is written, so out must arrive zeroed and be
// longer than the code text.
BOOL CViewCutPage::GetCodePrefix(const StockCode* code, char* out, int start)
{
    if (!code || !out)
        return FALSE;
    const std::string text = code->GetCodeString();
    if (text.size() < 2)
        return FALSE;
    const size_t first = start > 0 ? static_cast<size_t>(start) : 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A double-byte character is copied whole and never ends the prefix.
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) {
            out[i] = text[i];
            out[i + 1] = text[i + 1];
            ++i;
            continue;
        }
        if (i >= first && byte >= '0' && byte <= '9')
            break;
        out[i] = text[i];
    }
    return TRUE;
}

void CViewCutPage::ShowTechnicalAnalysis(const StockCodeInfo* stock)
{
    if (!stock)
        return;
    PageItem record{};
    record.value0 = 105;
    record.value1 = kDailyTechParameter;
    record.code = stock->code;
    ShowStockPage(&record, true, true, 0, 0, false);
    MoveMainObject(CRect(), 0);
}

StockCodeInfo* CViewCutPage::GetCurrentStock()
{
    // The table's focus row wins over the base class's answer, but only without a main object; a
    // table with no focus stock falls through to the base.
    if (!GetMainObject() && HasTableWindow())
        if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd))
            if (StockCodeInfo* focus = table->GetFocusStock())
                return focus;
    return CKxBaseView::GetCurrentStock();
}

int CViewCutPage::CollectObjects(std::vector<StockCodeInfo*>& out)
{
    constexpr int kVisibleRows = 2;
    if (!GetMainObject() && HasTableWindow())
        if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd); table && table->GetGrid()) {
            std::vector<StockCodeInfo*> shown;
            table->GetRequestStocks(shown, kVisibleRows);
            out.insert(out.end(), shown.begin(), shown.end());
            // Returns the size of out, earlier entries included: 5 codes already there and 3 from
            // the table give 8.
            return int(out.size());
        }
    return CKxBaseView::CollectObjects(out);
}

int CViewCutPage::SelectStocks(std::vector<StockCodeInfo*>& stocks, int kind)
{
    if (kind == kBlockSelection && !GetMainObject() && HasTableWindow())
        if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd); table && table->GetGrid()) {
            const std::vector<StockCodeInfo*> selected = table->GetGrid()->SelectedStocks();
            if (!selected.empty()) {
                stocks.insert(stocks.end(), selected.begin(), selected.end());
                // Unlike CollectObjects, this counts only the stocks added here. With nothing
                // selected the base class decides.
                return int(selected.size());
            }
        }
    return CKxBaseView::SelectStocks(stocks, kind);
}

// Adjusts record to a page kind that suits the security, then shows it; record is the caller's and
// is changed in place. A high word of 1 in mode can keep the old page, and a low word other than 0
// also requests data: 0x10001 does both, 0 neither.
BOOL CViewCutPage::ShowStock(const StockCodeInfo* stock, int mode, PageItem* record,
                             const std::vector<StockCodeInfo*>* codeList)
{
    if (HasTableWindow() || !stock || !record)
        return FALSE;
    const bool isIndex = IsMarketKind0OrE(stock->code.marketType);
    const bool highWordOne = (static_cast<uint32_t>(mode) >> 16) == 1;
    const int kind = record->value0;
    bool unchanged = false;
    const auto toIndexPage = [&] {
        record->value0 = GetIndexPageKind(&stock->code);
        record->value1 = kIndexPageParameter;
    };
    const auto toTrendPage = [&] {
        record->value0 = 96;
        record->value1 = kIndexPageParameter;
    };
    // These kinds take an index or a stock alike, so only the code changes.
    if (kind == 36 || kind == 105 || kind == 117) {
    } else if (kind == 96) {
        // For an index with a high word of 1, the record keeps its kind and its old code; a stock
        // keeps kind 96 and gets the new code.
        if (isIndex && highWordOne)
            unchanged = true;
        else if (isIndex)
            toIndexPage();
    } else if ((kind >= 16 && kind <= 34) || kind == 40) {
        if (!isIndex && highWordOne)
            unchanged = true;
        else if (isIndex)
            toIndexPage();
        else
            toTrendPage();
    } else if ((kind >= 160 && kind <= 163) || kind < 0) {
        // Any nonzero high word keeps these records as they are, not just 1.
        unchanged = static_cast<uint32_t>(mode) > 0xFFFF;
    } else if (kind == 0) {
        toIndexPage();
    } else {
        toTrendPage();
    }
    if (!unchanged)
        record->code = stock->code;
    ShowStockPage(record, true, true, 0, 0, false);
    MoveMainObject(CRect(), 0);
    if ((mode & 0xFFFF) != 0)
        RequestAll();
    if (codeList)
        SetCodeList(stock, codeList, -1);
    return TRUE;
}

// HandlePageData forwards ordinary packets to the linked panel for these kinds, and CanBeReplaced
// refuses them once its earlier tests have failed.
BOOL CViewCutPage::IsLinkedPanelKind()
{
    switch (GetPageKind(nullptr)) {
    case 3: case 4: case 5: case 6: case 7: case 9: case 15: case 17:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CViewCutPage::CanBeReplaced()
{
    CPageFrame* frame = GetParentChildFrame();
    // The order of the tests matters: a view that is its own link or the frame's right panel is
    // replaceable whatever it shows, then one with a splitter, table or collapsed pane. Only after
    // that does the page kind count, with kind 0 refused.
    if (m_pLinkedView == this || (!m_pLinkedView && frame && frame->GetRightPanelView() == this))
        return TRUE;
    if (HasSplitter() || HasTableWindow() || IsCollapsedPane())
        return TRUE;
    if (GetPageKind(nullptr) == 0)
        return FALSE;
    return !IsLinkedPanelKind();
}

// ---------------------------------------------------------------- linked views

CViewCutPage* CViewCutPage::LinkViews(CViewCutPage* view, CViewCutPage* other)
{
    // Sets both directions at once. With null on one side the other loses its link, and a former
    // partner keeps its pointer until it is linked anew.
    if (view)
        view->m_pLinkedView = other;
    if (other)
        other->m_pLinkedView = view;
    return other;
}

CViewCutPage* CViewCutPage::GetLinkedView()
{
    if (m_pLinkedView)
        return m_pLinkedView;
    // Without a link of its own the view falls back on the frame's right-panel view, which may be
    // this very view.
    CPageFrame* frame = GetParentChildFrame();
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetRightPanelView()) : nullptr;
}

CCutPageBox* CViewCutPage::GetPageBox()
{
    // A box of the view's own is made on first use and only for a linked view; others get the
    // frame's box through the hook.
    if (m_pLinkedView && !m_pPageBox) {
        m_pPageBox = std::make_unique<CCutPageBox>(this, TRUE);
        m_pPageBox->CreateBox(this, this, "CCutPageBox");
    }
    return ExistingPageBox();
}

CCutPageBox* CViewCutPage::ExistingPageBox()
{
    if (m_pLinkedView)
        return m_pPageBox.get();
    ViewHostHooks& hooks = GetViewHostHooks();
    return hooks.framePageBox ? hooks.framePageBox(GetParentChildFrame()) : nullptr;
}

void CViewCutPage::ShowInPageBox(const std::vector<std::string>* values, const StockCodeInfo* stock, int mode,
                                 CWnd* valueWindow)
{
    CCutPageBox* box = GetPageBox();
    if (!box || mode == 8)
        return;
    // Without a value window nothing new is filled in; a box on screen is only repainted.
    if (valueWindow)
        box->ShowData(values, stock, mode, valueWindow);
    else if (box->GetSafeHwnd() && box->IsWindowVisible())
        box->Invalidate(FALSE);
}

int CViewCutPage::GetLinkedUnits(std::vector<std::string>& units)
{
    units.clear();
    char own[16];
    std::snprintf(own, sizeof own, "%i", GetAnalysisUnit());
    ViewHostHooks& hooks = GetViewHostHooks();
    // The hook's list is used if it has entries; otherwise it is emptied and every view of the
    // page not marked kViewNotUnit supplies its own unit. Units travel as decimal text, which the
    // callers turn back with atoi.
    if (hooks.pageList && hooks.pageList(own, units) > 0 && !units.empty())
        return static_cast<int>(units.size());
    units.clear();
    CPageFrame* frame = GetParentChildFrame();
    if (!frame)
        return 0;
    for (CViewCutPage* view : PageCutViews())
        if (!view->TestViewFlags(kViewNotUnit)) {
            std::snprintf(own, sizeof own, "%i", view->GetAnalysisUnit());
            units.emplace_back(own);
        }
    return static_cast<int>(units.size());
}

CViewCutPage* CViewCutPage::FindViewByUnit(int unit)
{
    // The first match in page order wins, so views sharing a unit are not all reached.
    for (CViewCutPage* view : PageCutViews())
        if (!view->TestViewFlags(kViewNotUnit) && view->IsAnalysisUnit(unit))
            return view;
    return nullptr;
}

int CViewCutPage::ChangeStockAll(int reason, const StockCodeInfo* stock, int send)
{
    CPageFrame* frame = GetParentChildFrame();
    if (!frame)
        return 0;
    // Works on a copy, since stock may point into a view that ShowStock rebuilds below.
    StockCodeInfo shown;
    if (stock)
        shown.CopyFrom(stock);
    std::vector<std::string> units;
    GetLinkedUnits(units);
    const int serial = AdvanceRequestSerial(1);
    PageItem record = *GetPageItem();
    record.value0 = GetPageKind(nullptr);
    const std::vector<StockCodeInfo*> codes = GetCodeList();
    // A null list tells ShowStock to leave the views' code lists alone.
    const std::vector<StockCodeInfo*>* codeCopy = codes.empty() ? nullptr : &codes;

    PacketArray packets;
    LengthArray lengths;
    // All packets carry the same serial. The arrays go along so that a view can add further
    // packets besides the one it returns.
    const auto addRequests = [&](CViewCutPage* view) {
        int16_t length = 0;
        PacketBuffer packet = view->MakeRequest(serial, &length, 0, 0, &packets, &lengths);
        if (packet && length > 0) {
            packets.push_back(std::move(packet));
            lengths.push_back(length);
        }
    };
    // 13 shows the security in the linked views and requests them, 34 also requests this view, and
    // 41 requests without showing. Other reasons send nothing and only return the unit count.
    if (reason == 13 || reason == 34 || reason == 41) {
        for (const std::string& unit : units) {
            CViewCutPage* view = FindViewByUnit(std::atoi(unit.c_str()));
            if (!view)
                continue;
            if (reason != 41) {
                // ShowStock edits the record it is given, so each view starts from a fresh copy.
                // Mode 0 keeps it from calling RequestAll, as the batch below carries the request.
                PageItem copy = record;
                view->ShowStock(&shown, 0, &copy, codeCopy);
            }
            // This view and one whose content it is stay out here; for 34 and 41 it is added once
            // after the loop.
            if (view != this && view->GetContentView() != this)
                addRequests(view);
        }
        if (reason == 34 || reason == 41)
            addRequests(this);
    }
    if (!packets.empty() && send) {
        CodeArray pageCodes;
        // The codes come from every view of the page, not only from those whose packets are in the
        // batch.
        for (CViewCutPage* view : PageCutViews())
            view->CollectObjects(pageCodes);
        SendRequests(serial, packets, lengths, pageCodes, kChangeStockRequestFlags);
    }
    return static_cast<int>(units.size());
}

int CViewCutPage::BroadcastViewCommand(int a, int b, int c)
{
    std::vector<std::string> units;
    GetLinkedUnits(units);
    for (const std::string& unit : units) {
        auto* manager = dynamic_cast<CKxSplitViewBase*>(FindViewByUnit(std::atoi(unit.c_str())));
        if (!manager)
            continue;
        if (auto* tab = dynamic_cast<CViewCutPage*>(manager->GetCurrentTabView()))
            tab->OnViewCommand(a, b, c);
    }
    return static_cast<int>(units.size());
}

// The broker pages of the right panel's lower table take these commands
// themselves: the panel manager passes them to its current cut.
int CViewCutPage::OnViewCommand(int, int command, int value)
{
    if (command >= 30198 && command <= 30200)
        if (CCutBase* panel = GetRightPanelManager())
            panel->OnCommand(static_cast<UINT>(command), value);
    return 1;
}

int CViewCutPage::SetAutoPageTurn(int on)
{
    if (!GetMainObject())
        return 0;
    if (on != 1) {
        KillTimer(kTimerAutoPageTurn);
        return 1;
    }
    UINT interval = 1000;
    CPublicData* data = GetPublicData();
    // The option holds seconds as text: "2.5" gives 2500 ms, while "0" or text that is no number
    // gives 0 and leaves the interval at 1000. With no option it is also 1000.
    if (OptionItem* option = data ? data->FindOptionItem(kAutoPageTurnOption) : nullptr) {
        const double seconds = std::strtod(option->m_text.c_str(), nullptr);
        const auto milliseconds = static_cast<long long>(seconds * 1000.0);
        if (milliseconds <= 0) {
            // An unusable interval is replaced by one second, which is saved.
            option->m_text = "1";
        } else {
            interval = static_cast<UINT>(milliseconds);
        }
    }
    SetTimer(kTimerAutoPageTurn, interval, nullptr);
    return 1;
}

void CViewCutPage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerAutoPageTurn) {
        CKxBaseView::OnTimer(nIDEvent);
        return;
    }
    if (!GetMainObject())
        return;
    // Each tick is a single shot: the timer stops before the key is offered, so a slow page turn
    // piles up no ticks, and starting it again rereads the interval.
    KillTimer(kTimerAutoPageTurn);
    OfferKeyToObjects(kPageDownKey, 1, 0);
    SetAutoPageTurn(1);
}

// The module is made once and reused. Its window, once there, is only shown or hidden; before that
// a parent view must be found, and only then is the module loaded.
void CViewCutPage::ToggleTradingWindow()
{
    if (!g_kxJyModule)
        g_kxJyModule = new CKxJyModule;
    if (CWnd* window = g_kxJyModule->GetWindow()) {
        window->ShowWindow(window->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        return;
    }
    CViewCutPage* parent = m_pLinkedView;
    if (!parent)
        if (CPageFrame* frame = GetParentChildFrame())
            parent = dynamic_cast<CViewCutPage*>(frame->GetRightPanelView());
    if (!parent || !g_kxJyModule->Load())
        return;
    g_kxJyModule->CreateWindow(parent->GetSafeHwnd(), nullptr);
}

// ---------------------------------------------------------------- analysis units

CKxSplitViewBase* CViewCutPage::FindParentSplitView() const
{
    CWnd* parent = GetParent();
    // Stops at the nearest split view or splitter, whichever comes first. A splitter makes the
    // final cast null, so a pane inside one does not take the unit of a split view further out.
    while (parent && ::IsWindow(parent->GetSafeHwnd()) && !dynamic_cast<CKxSplitViewBase*>(parent) &&
           !dynamic_cast<CSplitterWnd*>(parent))
        parent = parent->GetParent();
    return dynamic_cast<CKxSplitViewBase*>(parent);
}

BOOL CViewCutPage::IsAnalysisUnit(int unit)
{
    CKxSplitViewBase* split = FindParentSplitView();
    // Without a split view no unit matches, not even the 0xFFFF that GetAnalysisUnit then reports.
    return split ? split->IsAnalysisUnit(unit) : FALSE;
}

uint16_t CViewCutPage::GetAnalysisUnit()
{
    CKxSplitViewBase* split = FindParentSplitView();
    // 0xFFFF stands for no split view; GetLinkedUnits writes it out as "65535".
    return split ? split->GetAnalysisUnit() : 0xFFFF;
}

void CViewCutPage::SetAnalysisUnit(int unit)
{
    if (CKxSplitViewBase* split = FindParentSplitView())
        split->SetAnalysisUnit(unit);
}
