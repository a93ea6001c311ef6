/*
 * Builds the grid of a table page by looking the page kind up in a constant table, which names the
 * grid class to create and the title to show. Both windows hold one grid in m_pGrid, discard it
 * before making the next, and then fill the title strip of the owner view if there is one.
 * Analysis pages also choose which strip buttons are visible and post themselves a notice about
 * history data. The rest is the hot-key mapping between detail kinds, the five-interval parameter
 * dialog, and the dialog templates, which must be registered before a dialog uses them.
 */
#include "TableBaseWndDetail.h"

#include "KxBaseView.h"
#include "SuperTitle.h"
#include "TableWindowHooks.h"

#include <KxGridTable.h>
#include <MarketRecords.h>
#include <QuorMessageBox.h>
#include <RunLog.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Resources.h>
#include <kxplat/SpinButton.h>

#include <algorithm>
#include <cstring>

namespace tablewindetail {

constexpr UINT kKeyF1 = 112;
constexpr UINT kKeyF2 = 113;
// OnTableMessage passes this on to the grid with the same number and parameters, so the grid has
// to handle the same value.
constexpr UINT kAnalysisTableMessage = WM_USER + 10;
// The history-data notice of a ranking report, shown after the page that
// asked for the report is built: its modal loop would otherwise run posted
// work (a page switch) that can close the page while it is being built.
constexpr UINT kHistoryNoticeMessage = WM_USER + 11;
// Starting value only: OnTabShown sets the options to 0 as soon as one of the analysis kinds is
// shown.
constexpr uint32_t kAnalysisStripOptions = 97;
constexpr int kPageKindBlockAnalysis = 144;

struct GridKindRow {
    int32_t kind;
    const char* gridClass;  // null: no grid
    const char* gridName;   // null: unnamed
    // In the analysis table null means that PhaseTitle works the title out from the item's code;
    // GetPageItemTitle of the detail window turns null into an empty title.
    const char* title;
};

// Kind 100 has a row although it has no grid: being listed keeps GetPageItemTitle from converting
// it to another kind, and CreateTableForTab returns null for it.
constexpr GridKindRow kDetailKinds[] = {
    {97, "CGridTrendDetail", nullptr, "成交明细"},
    {98, "CGridSpread", nullptr, "分价表"},
    {99, "CGridTrendDetail", nullptr, "一分钟成交明细"},
    {100, nullptr, nullptr, ""},
    {101, "CGridTechDetail", nullptr, "日线成交明细"},
    {102, "CGridMajorIndexDetail", "[大盘-一分钟成交明细]", "大盘一分钟成交明细"},
    {103, "CGridMajorIndexDetail", "[大盘-五分钟成交明细]", "大盘五分钟成交明细"},
    {104, "CGridHisBuySellOrder", nullptr, "买卖盘明细"},
};

// Kind 137 has a title but no grid class, so its tab can be named while CreateTableForTab returns
// null. Kind 136 is the one whose title depends on the item.
constexpr GridKindRow kAnalysisKinds[] = {
    {134, "CGridTechSortResult", nullptr, "指标排列分析"},
    {135, "CGridIntensityReport", nullptr, "强弱报表分析"},
    {136, "CGridPhaseReport", nullptr, nullptr},
    {137, nullptr, nullptr, "条件选股结果"},
    {144, "CGridBlockReport", nullptr, "热门板块分析"},
};

// The strip's buttons each analysis report offers (0 ends a list); the
// strip makes them all hidden.
constexpr UINT kStripButtons[] = {10220, 10222, 10224, 10228, 10229, 10237, 10095};
// Unused places are filled with 0. The row of 134 uses all four, so a fifth button needs a larger
// array. Buttons 10229 and 10237 are in no row and therefore stay hidden whichever report is
// shown.
constexpr struct {
    int32_t kind;
    UINT buttons[4];
} kReportButtons[] = {
    {134, {10220, 10222, 10224, 10228}},  // 市场, 日期, 添加, 更改指标
    {135, {10220, 10222}},
    {136, {10220, 10222}},
    {144, {10095}},  // 分类
};

// Searches the whole array, padding included, so an id of 0 would match a short row;
// ShowReportButtons passes the non-zero ids of kStripButtons. A kind without a row offers nothing.
bool OffersButton(int32_t kind, UINT id)
{
    for (const auto& row : kReportButtons)
        if (row.kind == kind)
            return std::find(std::begin(row.buttons), std::end(row.buttons), id) != std::end(row.buttons);
    return false;
}

// Sets every button both ways, because the strip may still show those of an earlier report. For
// kind 135, 10220 and 10222 are shown and the other five hidden. A button the strip lacks is
// skipped.
void ShowReportButtons(CSuperTitle& strip, int32_t kind)
{
    for (const UINT id : kStripButtons)
        if (CWnd* button = strip.GetDlgItem(int(id)))
            button->ShowWindow(OffersButton(kind, id) ? SW_SHOW : SW_HIDE);
}

// The result points into the constant table, so it stays valid and must not be freed; null means
// the kind is not listed.
const GridKindRow* FindKind(const GridKindRow* rows, size_t count, int32_t kind)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i].kind == kind)
            return &rows[i];
    return nullptr;
}

std::string PhaseTitle(const PageItem& item)
{
    // For this report the first four bytes of the item's code hold a command number instead of a
    // security. memcpy reads them without alignment or aliasing trouble; a value of 30124 gives
    // "区间分析-换手率排名".
    int32_t command = 0;
    memcpy(&command, &item.code, sizeof command);
    switch (command) {
    case 30123: return "区间分析-涨跌幅度";
    case 30124: return "区间分析-换手率排名";
    case 30125: return "区间分析-量比幅度";
    case 30126: return "区间分析-震荡幅度";
    default: return "阶段排序";
    }
}

// The history-data warning of the sorting reports and its again-key.
const char* HistoryAgainKey(int32_t kind)
{
    // Null doubles as "this report has no notice": CreateTableForTab tests it before posting and
    // OnHistoryNotice before showing the box.
    switch (kind) {
    case 134: return "指标排序报价分析";
    case 135: return "强弱排序报价分析";
    case 136: return "阶段排序报价分析";
    default: return nullptr;
    }
}

// The other view of a detail pair offered on a right click: text and key.
struct PairOffer {
    const char* text;
    UINT key;
};
// The offered keys agree with DetailKindForKey: from 103, F1 leads to 102, and from 98 it leads to
// 97. On false the offer is left untouched.
bool OfferForKind(int32_t kind, bool index, PairOffer* offer)
{
    switch (kind) {
    case 97:
    case 99: *offer = {"分价表", kKeyF2}; return true;
    case 98: *offer = {"成交明细", kKeyF1}; return true;
    // The daily kind serves both markets, so only here does the index flag matter: F2 leads to 103
    // for an index and to 98 otherwise.
    case 101: *offer = index ? PairOffer{"大盘五分钟成交明细", kKeyF2} : PairOffer{"分价表", kKeyF2}; return true;
    case 102: *offer = {"大盘五分钟成交明细", kKeyF2}; return true;
    case 103: *offer = {"大盘一分钟成交明细", kKeyF1}; return true;
    default: return false;
    }
}

// Null when the owner is null, is not a CKxBaseView, or has another kind of tool bar; callers then
// leave the title alone.
CSuperTitle* TitleStripOf(CWnd* owner)
{
    auto* view = dynamic_cast<CKxBaseView*>(owner);
    return view ? dynamic_cast<CSuperTitle*>(view->GetToolBar()) : nullptr;
}

// Interval fields of the parameter dialog: edit, spin, label and range.
struct IntervalField {
    UINT edit;
    UINT spin;
    const char* label;
    int32_t high;
};
// The row number is also the index into m_values, so the order matters. The ids do not follow it
// (the third row has edit 10037), so take them from the table and do not compute them.
constexpr IntervalField kIntervals[kIntervalCount] = {
    {10038, 10256, "区间天数1:", 20},  {10039, 10257, "区间天数2:", 40},  {10037, 10254, "区间天数3:", 80},
    {10040, 10258, "区间天数4:", 180}, {10041, 10259, "区间天数5:", 360},
};
// The same numbers initialise m_values in the class; change both together.
constexpr std::array<int32_t, kIntervalCount> kDefaultIntervals{3, 5, 10, 20, 60};

}  // namespace tablewindetail

using namespace tablewindetail;

int DetailKindForKey(PageItem* item, UINT key)
{
    if (!item || item->value0 == kPageKindBlockAnalysis)
        return 0;
    const bool index = IsIndexMarketType(item->code.marketType);
    const int32_t kind = item->value0;
    // For these kinds F1 leads to the daily table 101, for an index as well as for a stock.
    const bool dailyGroup = kind == 36 || kind == 101 || kind == 105;
    if (key == kKeyF1) {
        item->value0 = dailyGroup ? 101 : (index ? 102 : 97);
    } else if (key == kKeyF2) {
        item->value0 = index ? 103 : 98;
    } else if (index) {
        // With any other key the kind is only fitted to the market. Price table 98 becomes its
        // index counterpart 103, kinds an index can show stay, and the rest fall back to 102; 99,
        // for example, becomes 102.
        if (kind == 98)
            item->value0 = 103;
        else if (kind != 101 && kind != 102 && kind != 103)
            item->value0 = 102;
    } else {
        // The reverse for a stock: 103 goes back to 98, while 102 and kinds of other pages, such
        // as 36, become 97.
        if (kind == 103)
            item->value0 = 98;
        else if (kind != 97 && kind != 98 && kind != 99 && kind != 101 && kind != 104)
            item->value0 = 97;
    }
    // Also 1 when the kind was already right, so the result does not tell whether the item
    // changed.
    return 1;
}

// ---------------------------------------------------------------- detail window

IMPLEMENT_DYNCREATE(CTableBaseWndDetail, CTableBaseWnd)

int CTableBaseWndDetail::OnCreate(LPCREATESTRUCT create)
{
    // The base runs first so that it cannot overwrite the two settings below; its result is
    // returned unchanged, failure included.
    const int result = CTableBaseWnd::OnCreate(create);
    m_bShowTabs = 0;
    m_nStripOptions = 0;
    return result;
}

CKxGridTable* CTableBaseWndDetail::CreateTableForTab(const std::string& title, PageItem* item, TableTabItem* tabItem,
                                                     int id, int, int, const std::string& text)
{
    // The old grid goes before the kind is checked, so a null item or a kind without a grid leaves
    // the window with no grid at all.
    delete m_pGrid;
    m_pGrid = nullptr;
    const GridKindRow* row = item ? FindKind(kDetailKinds, std::size(kDetailKinds), item->value0) : nullptr;
    if (!row || !row->gridClass)
        return nullptr;
    CKxGridTable* grid = MakeGrid(row->gridClass, id);
    if (!grid)
        return nullptr;
    if (row->gridName)
        grid->SetName(row->gridName);
    m_pGrid = ConfigureGrid(grid, title, item, tabItem);
    // The item cannot be null from here on, since a null item finds no row and has already
    // returned.
    if (CSuperTitle* strip = TitleStripOf(m_pOwnerView)) {
        strip->SetTitle(text, &item->code);
        strip->Invalidate();
    }
    return m_pGrid;
}

std::string CTableBaseWndDetail::GetPageItemTitle(const PageItem* item, std::string* marketName, int)
{
    if (marketName)
        marketName->clear();
    if (!item)
        return {};
    // Kinds of other pages are first taken to their detail kind; the
    // detail kinds keep their own titles (kind 100 has none).
    PageItem normal = *item;
    // Works on the copy, so the caller's item keeps its kind. For a stock, kind 36 becomes 97 and
    // gets the title "成交明细". Kind 144 is left as it is, finds no row and gives an empty title.
    if (!FindKind(kDetailKinds, std::size(kDetailKinds), normal.value0) && normal.value0 != kPageKindBlockAnalysis)
        DetailKindForKey(&normal, 0);
    const GridKindRow* row = FindKind(kDetailKinds, std::size(kDetailKinds), normal.value0);
    return row && row->title ? row->title : std::string();
}

int CTableBaseWndDetail::ShowDetailItem(PageItem* item, int, int, int, BOOL show)
{
    if (!item)
        return 0;
    if (show)
        ShowPageItem(item, nullptr, TRUE);
    // Reports whether a grid exists now; with show false that is the grid from before the call.
    return m_pGrid ? 1 : 0;
}

TableTabItem* CTableBaseWndDetail::ShowSingleTab(const std::string& name, PageItem* item, int* index)
{
    // Grids are removed before the tab is looked up, which keeps the page to one table at a time.
    DeleteGrids(FALSE);
    return FindOrAddTab(name, item, index, nullptr);
}

void CTableBaseWndDetail::OnTabRightButtonUp(int index, CoolTabNotice* notice)
{
    CTableBaseWnd::OnTabRightButtonUp(index, notice);
    TableTabItem* item = GetCurrentTabItem();
    CWnd* parent = GetParent();
    PairOffer offer{};
    // The offer depends on the current tab; the index argument goes to the base handler only. The
    // order of the tests matters, as the item is read in the last one.
    if (!item || !parent || !OfferForKind(item->page.value0, IsIndexMarketType(item->page.code.marketType), &offer))
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, offer.key, offer.text);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu command is the key code itself, so the choice reaches the parent as if the key had
    // been pressed; 0 means nothing was chosen. The parent may switch tables during the call, so
    // do not use the item after it.
    if (const UINT chosen = TrackReturnMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, this))
        parent->SendMessage(WM_KEYDOWN, chosen);
}

// ---------------------------------------------------------------- analysis window

IMPLEMENT_DYNCREATE(CTableBaseWndReportAnalysis, CTableBaseWnd)

BEGIN_MESSAGE_MAP(CTableBaseWndReportAnalysis, CTableBaseWnd)
    ON_MESSAGE(kAnalysisTableMessage, &CTableBaseWndReportAnalysis::OnTableMessage)
    ON_MESSAGE(kHistoryNoticeMessage, &CTableBaseWndReportAnalysis::OnHistoryNotice)
END_MESSAGE_MAP()

CTableBaseWndReportAnalysis::CTableBaseWndReportAnalysis() { m_nStripOptions = kAnalysisStripOptions; }

LRESULT CTableBaseWndReportAnalysis::OnTableMessage(WPARAM wParam, LPARAM lParam)
{
    // Answers 0 while there is no valid grid.
    return IsGridValid() ? m_pGrid->SendMessage(kAnalysisTableMessage, wParam, lParam) : 0;
}

CKxGridTable* CTableBaseWndReportAnalysis::CreateTableForTab(const std::string& title, PageItem* item,
                                                             TableTabItem* tabItem, int id, int, int,
                                                             const std::string& text)
{
    if (m_pGrid) {
        CRuntimeClass* analysis = CRuntimeClass::FromName("CGridReportAnalysisBase");
        // A grid derived from the analysis base has its window destroyed before the object is
        // deleted. If that fails, the error is reported and the old grid stays in m_pGrid,
        // although the caller gets null. Other grids go straight to the delete.
        if (analysis && m_pGrid->IsKindOf(analysis) && m_pGrid->GetSafeHwnd() && !m_pGrid->DestroyWindow()) {
            ReportError("Quillon", "TableBaseWndReportAnalysis", 147, "关闭报表错误");
            return nullptr;
        }
        delete m_pGrid;
        m_pGrid = nullptr;
    }
    const GridKindRow* row = item ? FindKind(kAnalysisKinds, std::size(kAnalysisKinds), item->value0) : nullptr;
    CKxGridTable* grid = row && row->gridClass ? MakeGrid(row->gridClass, id) : nullptr;
    if (!grid)
        return nullptr;
    m_pGrid = ConfigureGrid(grid, title, item, tabItem);
    if (CSuperTitle* strip = TitleStripOf(m_pOwnerView)) {
        strip->SetTitle(text, &item->code);
        // Clears what an earlier report may have left in these two fields.
        strip->SetItemText(10223, "");
        strip->SetItemText(10225, "");
        std::string securities = "股票:";
        for (size_t i = 0; i < m_pGrid->m_arRowStocks.size(); ++i)
            if (const StockCodeInfo* stock = m_pGrid->m_arRowStocks[i])
                securities += (i ? "," : "") + stock->GetName();
        strip->SetItemText(10221, securities);
        ShowReportButtons(*strip, item->value0);
    }
    // Has to follow the assignment of m_pGrid: the override reads the new grid's page item to
    // rebuild the left part of the tab strip.
    ApplyStyleFlags(0, 0);
    // The kind travels with the message, so the notice fits the report that asked for it even if
    // another one is shown by then. Kind 144 has no key and posts nothing.
    if (HistoryAgainKey(item->value0) && GetSafeHwnd())
        PostMessage(kHistoryNoticeMessage, WPARAM(item->value0));
    return m_pGrid;
}

LRESULT CTableBaseWndReportAnalysis::OnHistoryNotice(WPARAM kind, LPARAM)
{
    if (const char* againKey = HistoryAgainKey(int32_t(kind)))
        QuorMessageBox(KxSafeHwnd(this),
                       "为保证计算结果的正确，请确保历史数据的完整。\n如无完整历史数据，则先用数据下载功能下载历史数据!",
                       "提示", MB_ICONEXCLAMATION | QMB_CHECK_NOTIFY, 0, FALSE, againKey);
    return 0;
}

std::string CTableBaseWndReportAnalysis::GetPageItemTitle(const PageItem* item, std::string* marketName, int)
{
    if (marketName)
        marketName->clear();
    const GridKindRow* row = item ? FindKind(kAnalysisKinds, std::size(kAnalysisKinds), item->value0) : nullptr;
    if (!row)
        return {};
    // Only kind 136 has a null title and takes the second way.
    return row->title ? row->title : PhaseTitle(*item);
}

void CTableBaseWndReportAnalysis::OnTabShown(const PageItem* item, int)
{
    if (!item)
        return;
    // The zero stays: this method does not restore the options when another kind is shown later.
    if ((item->value0 >= 134 && item->value0 <= 137) || item->value0 == kPageKindBlockAnalysis)
        m_nStripOptions = 0;
    // Old items must go first, or each call would add another set beside them.
    m_TabStrip.DeleteLeftItems();
    m_TabStrip.AddMarketItems(m_nStripOptions);
    if (m_TabStrip.GetSafeHwnd())
        m_TabStrip.ApplyFont();
}

uint32_t CTableBaseWndReportAnalysis::ApplyStyleFlags(int a, int b)
{
    // Without a grid there is no page item to build the strip from, so only the base part runs.
    if (m_pGrid)
        OnTabShown(&m_pGrid->m_PageItem, 0);
    return CTableBaseWnd::ApplyStyleFlags(a, b);
}

TableTabItem* CTableBaseWndReportAnalysis::ShowSingleTab(const std::string& name, PageItem* item, int* index)
{
    DeleteGrids(FALSE);
    return FindOrAddTab(name, item, index, nullptr);
}

// ---------------------------------------------------------------- guards

void SetTableWndActive()
{
    // An empty hook makes the call do nothing. No nesting is counted here, so each call should be
    // paired with one ClearTableWndActive.
    if (auto& suspend = GetTableWindowHooks().suspendWindowTabs)
        suspend(true);
}

void ClearTableWndActive()
{
    if (auto& suspend = GetTableWindowHooks().suspendWindowTabs)
        suspend(false);
}

// ---------------------------------------------------------------- interval parameters

BEGIN_MESSAGE_MAP(CTableParamSetting, CQuorBaseDialog)
    ON_COMMAND(3, &CTableParamSetting::OnDefaults)
END_MESSAGE_MAP()

CTableParamSetting::CTableParamSetting(CWnd* reportGrid, std::vector<int32_t>* intervals)
    : CQuorBaseDialog(kParamDialogTemplate, reportGrid), m_pCallerValues(intervals)
{
    // The template must be known before the dialog is opened; repeated calls cost nothing.
    RegisterTableWindowResources();
    // A short list keeps the defaults for the remaining places: {7, 9} gives 7, 9, 10, 20, 60.
    // Surplus entries are ignored.
    if (intervals)
        for (size_t i = 0; i < m_values.size() && i < intervals->size(); ++i)
            m_values[i] = (*intervals)[i];
}

BOOL CTableParamSetting::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    for (size_t i = 0; i < kIntervalCount; ++i) {
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(kIntervals[i].spin))))
            spin->SetRange32(1, kIntervals[i].high);
        // Values are shown as given, even outside the spin range; OnOK is what checks them.
        SetDlgItemInt(static_cast<int>(kIntervals[i].edit), static_cast<UINT>(m_values[i]));
    }
    return TRUE;
}

void CTableParamSetting::OnDefaults()
{
    // Changes the dialog's own values and fields; the caller's list is written only by OnOK.
    m_values = kDefaultIntervals;
    for (size_t i = 0; i < kIntervalCount; ++i)
        SetDlgItemInt(static_cast<int>(kIntervals[i].edit), static_cast<UINT>(m_values[i]));
}

void CTableParamSetting::OnOK()
{
    // Collected apart from m_values, so that a bad field leaves all the stored values as they
    // were.
    std::array<int32_t, kIntervalCount> read{};
    for (size_t i = 0; i < kIntervalCount; ++i) {
        std::string text;
        if (CWnd* edit = GetDlgItem(static_cast<int>(kIntervals[i].edit)))
            edit->GetWindowText(text);
        // Text without leading digits, or an empty or missing field, gives 0 and so fails the
        // range check.
        read[i] = static_cast<int32_t>(strtol(text.c_str(), nullptr, 10));
        if (read[i] >= 1 && read[i] <= kIntervals[i].high)
            continue;
        char warning[96];
        // Entering 25 in the first field gives "区间1设置错误，只能设置1~20之间的值!".
        snprintf(warning, sizeof warning, "区间%d设置错误，只能设置1~%d之间的值!", static_cast<int>(i) + 1,
                 kIntervals[i].high);
        if (auto& box = GetViewHostHooks().messageBox)
            box(warning);
        else
            AfxMessageBox(warning, MB_OK | MB_ICONWARNING);
        // The first bad field ends the check, and the dialog stays open for a correction.
        return;
    }
    m_values = read;
    if (!m_pCallerValues)
        return;
    // The size test comes first because std::equal reads five elements from the caller's list.
    const bool unchanged = m_pCallerValues->size() == kIntervalCount &&
                           std::equal(read.begin(), read.end(), m_pCallerValues->begin());
    if (unchanged) {
        // Confirming without a change ends like a cancel, so IDOK tells the caller that its list
        // really has new values.
        EndDialog(IDCANCEL);
        return;
    }
    m_pCallerValues->assign(read.begin(), read.end());
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- resources

namespace tablewindetail {

KxDialogItem DialogItem(const char* className, UINT id, const char* text, short x, short y, short cx, short cy,
                        DWORD style)
{
    KxDialogItem item;
    item.className = className;
    item.id = id;
    item.text = text;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    // Every control starts visible; templates that want a hidden one clear the bit after adding
    // it.
    item.style = WS_CHILD | WS_VISIBLE | style;
    return item;
}

KxDialogResource ParamDialogTemplate()
{
    KxDialogResource dialog;
    dialog.id = kParamDialogTemplate;
    dialog.caption = "参数设置";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 159;
    dialog.cy = 95;
    constexpr DWORD kSpinStyle = 0x2 | 0x4 | 0x10;  // set buddy integer, right aligned, auto buddy
    for (size_t i = 0; i < kIntervalCount; ++i) {
        // Rows start at 8, 24, 40, 56 and 72.
        const short y = static_cast<short>(8 + 16 * i);
        dialog.items.push_back(DialogItem("Static", 0xFFFF, kIntervals[i].label, 8, y + 2, 48, 10, 0));
        dialog.items.push_back(DialogItem("Edit", kIntervals[i].edit, "", 58, y, 40, 12, WS_BORDER | WS_TABSTOP));
        // Auto buddy attaches the spin button to the control created just before it, so this item
        // has to follow its edit directly.
        dialog.items.push_back(DialogItem("msctls_updown32", kIntervals[i].spin, "", 98, y, 10, 12, kSpinStyle));
        dialog.items.push_back(DialogItem("Static", 0xFFFF, "天", 101, y + 2, 10, 10, 0));
    }
    // Id 3 is the command the message map sends to OnDefaults.
    dialog.items.push_back(DialogItem("Button", 3, "缺省", 116, 8, 36, 14, WS_TABSTOP));
    dialog.items.push_back(DialogItem("Button", IDOK, "确定", 116, 52, 36, 14, WS_TABSTOP | BS_DEFPUSHBUTTON));
    dialog.items.push_back(DialogItem("Button", IDCANCEL, "取消", 116, 72, 36, 14, WS_TABSTOP));
    return dialog;
}

KxDialogResource TitleTemplate(UINT id, short cx, short cy)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.style = WS_CHILD;
    dialog.fontFace = "宋体";
    dialog.cx = cx;
    dialog.cy = cy;
    return dialog;
}

KxResourceTable MakeTableWindowResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    KxDialogResource detail = TitleTemplate(kDetailTitleTemplate, 260, 16);
    detail.items.push_back(DialogItem("Static", 10206, "", 144, 1, 115, 15, SS_BLACKFRAME));
    detail.items.back().style &= ~WS_VISIBLE;
    KxDialogResource analysis = TitleTemplate(kAnalysisTitleTemplate, 652, 15);
    // These three texts are filled by the analysis window's CreateTableForTab; the ids must match
    // there.
    analysis.items.push_back(DialogItem("Static", 10221, "", 0, 2, 81, 8, 0));
    analysis.items.push_back(DialogItem("Static", 10223, "", 83, 2, 190, 8, 0));
    analysis.items.push_back(DialogItem("Static", 10225, "", 275, 2, 182, 8, 0));
    const struct {
        UINT id;
        const char* text;
    } buttons[] = {{10220, "市场"}, {10222, "日期"}, {10224, "添加"}, {10228, "更改指标"},
                   {10229, "基准"}, {10237, "选股"}, {10095, "分类"}};
    // Seven buttons 27 apart start at 460 and the last at 622, ending at 648 within the width of
    // 652. Places are fixed: the single button of kind 144 stays at 622.
    short x = 460;
    for (const auto& button : buttons) {
        analysis.items.push_back(DialogItem("Button", button.id, button.text, x, 1, 26, 13, 0));
        // Hidden until ShowReportButtons picks those of the report.
        analysis.items.back().style &= ~WS_VISIBLE;
        x = static_cast<short>(x + 27);
    }
    table.dialogs = {ParamDialogTemplate(), detail, analysis};
    return table;
}

}  // namespace tablewindetail

void RegisterTableWindowResources()
{
    // Static, so the address handed over below stays valid after the function returns.
    static const KxResourceTable table = MakeTableWindowResources();
    // The initialiser does the registration, and a local static is initialised only on the first
    // call.
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
