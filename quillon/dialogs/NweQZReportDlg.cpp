/*
 * Runs the options window from its dialog template to the filled ladder. Opening it collects the
 * index and stock underlyings from the market tables, and the mode button decides which of the two
 * lists the underlying box shows. SetOptionSeries stores series and months together, and the
 * rebuild button turns the chosen month and information type into columns and rows. LayoutControls
 * keeps the two side captions centred over their columns and runs again on each resize and
 * whenever the ladder reports moved columns. With an owner slot the object deletes itself after
 * its window is destroyed, so it must then live on the heap.
 */
#include "NweQZReportDlg.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

IMPLEMENT_DYNAMIC(CNweQZReportDlg, CQuorBaseDialog)

namespace nweqzreport {

constexpr int kColumnWidth = 50;
constexpr COLORREF kCaptionColor = RGB(0, 0, 255);
constexpr char kPutFlag = 'P';
// The middle of fifteen columns: column c on the call side has its mirror at 14 - c on the put
// side.
constexpr int kStrikeColumn = 7;
// These are pixels, unlike the dialog units of the template, and LayoutControls uses them to
// override the template's positions.
constexpr int kLineTop = 35, kLineHeight = 2, kCaptionTop = 40, kLadderTop = 44;
constexpr uint16_t kHongKongClass = 0x2000;
constexpr uint16_t kPickReturnCode = 0x800;
constexpr const char* kEmptyLadder = "请选择显示记录.";

// The order must follow OptionInfoType, because the position selected in the box is used directly
// as the type.
const char* const kInfoTypeNames[kOptionInfoTypes] = {"标准", "开/高/低", "前收盘价/最新 1", "前未平仓合约/前成交",
                                                      "分析 1", "分析 2"};

// OptionLadderColumns overwrites the three outer titles on each side for the chosen type; the nine
// in the middle stay the same for all types.
const char* const kStandardTitles[kOptionLadderColumns] = {
    "成交", "最新", "(张数)", "买入价", "(张数)", "卖出价", "(张数)", "行使价",
    "买入价", "(张数)", "卖出价", "(张数)", "最新", "(张数)", "成交"};

// The outer titles of each type (columns 0/14, 1/13, 2/12), the widened
// column pair and its width.
struct InfoTypeColumns {
    const char* outer[3];
    int widened;  // 0 or 2 (with its mirror), -1 for none
    int width;
};
// Indexed by OptionInfoType, so a new type needs a row here at the same position.
const InfoTypeColumns kInfoTypeColumns[kOptionInfoTypes] = {
    {{"成交", "最新", "(张数)"}, -1, 0},
    {{"开盘价", "最高价", "最低价"}, -1, 0},
    {{"前收盘价", "最新 1", "最新"}, 0, 70},
    {{"前未平仓合约", "前成交", "成交"}, 0, 100},
    {{"Gamma", "对冲值", "引伸波幅"}, 2, 60},
    {{"%时间值", "时间值", "Theta"}, 0, 60},
};

// The two outer fields of a type: shown in columns 0 and 1 (calls), 14 and 13 (puts).
// Byte offsets: the record is packed, so its floats are read through ReadAt.
struct OuterFields {
    size_t first;
    size_t second;
};
OuterFields OuterFieldsOf(int infoType)
{
    switch (infoType) {
    case kOptionStandard: return {offsetof(OptionSeriesRecord, bidPrice), offsetof(OptionSeriesRecord, latest)};
    case kOptionOpenHighLow: return {offsetof(OptionSeriesRecord, open), offsetof(OptionSeriesRecord, high)};
    default: return {offsetof(OptionSeriesRecord, previousClose), offsetof(OptionSeriesRecord, low)};
    }
}

// A side's cells: the column of each field, calls left, puts right.
struct SideColumns {
    int outerFirst, outerSecond, bidPrice, bidSize, askPrice, askSize;
};
// Only the outer pair is mirrored. On both sides the inner cells run from left to right as bid,
// bid size, ask, ask size.
constexpr SideColumns kCallColumns{0, 1, 3, 4, 5, 6};
constexpr SideColumns kPutColumns{14, 13, 8, 9, 10, 11};

std::string Price(float value)
{
    // Large enough for any finite float: a sign, up to 39 integer digits, the point, two decimals
    // and the final null make 44 bytes.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

std::string Size(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.f", double(value));
    return text;
}

// The row must already have all fifteen cells, because the cells are assigned by index. Cells that
// belong to the other side are left alone, so a call and a put can fill the same row in either
// order.
void FillSide(std::vector<std::string>& row, const OptionSeriesRecord& series, const SideColumns& side,
              const OuterFields& outer)
{
    row[size_t(side.outerFirst)] = Price(kx::ReadAt<float>(&series, outer.first));
    row[size_t(side.outerSecond)] = Price(kx::ReadAt<float>(&series, outer.second));
    row[size_t(side.bidPrice)] = Price(series.bidPrice);
    row[size_t(side.bidSize)] = Size(series.bidSize);
    row[size_t(side.askPrice)] = Price(series.askPrice);
    row[size_t(side.askSize)] = Size(series.askSize);
}

std::string UnderlyingText(const StockCodeInfo& stock)
{
    return GetCodeText(stock) + " " + stock.GetName();
}

KxDialogResource OptionsTemplate()
{
    KxDialogResource d;
    d.id = CNweQZReportDlg::kTemplate;
    d.caption = "港股期权";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 450;
    d.cy = 241;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD list = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    using C = CNweQZReportDlg;
    // The ladder is not listed here because OnInitDialog creates it. The underlying box is
    // CBS_DROPDOWN, which gives it an edit field to type into, while the other two only allow a
    // choice. No box sorts its items, so an item's position equals its position in the list it was
    // filled from. For the two captions only the size matters, since LayoutControls places them.
    d.items = {
        {"Button", C::kModeId, "指数期权", 4, 4, 44, 14, button, 0},
        {"ComboBox", C::kUnderlyingId, "", 52, 4, 96, 120, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 0},
        {"Button", C::kChooseId, "<<选择", 150, 4, 32, 14, button, 0},
        {"Static", 0xFFFF, "资料表 :", 188, 6, 32, 10, child, 0},
        {"ComboBox", C::kInfoTypeId, "", 220, 4, 80, 100, list, 0},
        {"Static", 0xFFFF, "合约月份:", 306, 6, 36, 10, child, 0},
        {"ComboBox", C::kMonthId, "", 342, 4, 44, 100, list, 0},
        {"Button", C::kRebuildId, "指数期货报价", 390, 4, 56, 14, button, 0},
        {"Static", C::kCallCaptionId, "买入", 0, 24, 30, 10, child | SS_CENTER, 0},
        {"Static", C::kPutCaptionId, "卖出", 0, 24, 30, 10, child | SS_CENTER, 0},
        {"Static", C::kLineId, "", 0, 20, 450, 2, child | SS_ETCHEDHORZ, 0},
    };
    return d;
}

}  // namespace nweqzreport

// ---------------------------------------------------------------- ladder contents
std::vector<NweHeaderItem> OptionLadderColumns(int infoType)
{
    using namespace nweqzreport;
    // An information type out of range is clamped to the nearest valid one, so the table is never
    // read past its ends.
    const InfoTypeColumns& type = kInfoTypeColumns[std::clamp(infoType, 0, kOptionInfoTypes - 1)];
    std::vector<NweHeaderItem> columns;
    for (int column = 0; column < kOptionLadderColumns; ++column)
        columns.push_back({kStandardTitles[column], kColumnWidth, LVCFMT_RIGHT});
    // The same title goes to a column and its mirror: outer 0 sets columns 0 and 14, outer 1 sets
    // 1 and 13, outer 2 sets 2 and 12.
    for (int outer = 0; outer < 3; ++outer) {
        columns[size_t(outer)].text = type.outer[outer];
        columns[size_t(kOptionLadderColumns - 1 - outer)].text = type.outer[outer];
    }
    // For kOptionOpenInterest columns 0 and 14 become 100 wide, and the whole heading measures 13
    // * 50 + 2 * 100 = 850.
    if (type.widened >= 0) {
        columns[size_t(type.widened)].width = type.width;
        columns[size_t(kOptionLadderColumns - 1 - type.widened)].width = type.width;
    }
    return columns;
}

std::vector<std::vector<std::string>> BuildOptionLadderRows(const std::vector<OptionSeriesRecord>& series,
                                                            const OptionMonth& month, int infoType)
{
    using namespace nweqzreport;
    std::vector<std::vector<std::string>> rows;
    const OuterFields outer = OuterFieldsOf(infoType);
    // The month's range is cut to the series that exist. With six series and a month from 3 to 8,
    // last becomes 5 and the loop reads 3, 4 and 5. A default month has last = -1 and gives no
    // rows.
    const int last = std::min(month.last, int(series.size()) - 1);
    for (int index = std::max(month.first, 0); index <= last; ++index) {
        const OptionSeriesRecord& record = series[size_t(index)];
        // Only neighbours are compared, so series that share a row must stand next to each other.
        // The test for empty rows comes first and also keeps index - 1 from being read for the
        // first series, where it could be -1 or belong to another month.
        if (rows.empty() || record.rowKey != series[size_t(index - 1)].rowKey)
            rows.emplace_back(kOptionLadderColumns);
        std::vector<std::string>& row = rows.back();
        if (record.putCall == kPutFlag) {
            FillSide(row, record, kPutColumns, outer);
        } else {
            FillSide(row, record, kCallColumns, outer);
            row[kStrikeColumn] = Price(record.strike);
        }
    }
    return rows;
}

// ---------------------------------------------------------------- window
BEGIN_MESSAGE_MAP(CNweQZReportDlg, CQuorBaseDialog)
    ON_WM_CTLCOLOR()
    ON_COMMAND(CNweQZReportDlg::kModeId, &CNweQZReportDlg::OnModeSwitch)
    ON_COMMAND(CNweQZReportDlg::kChooseId, &CNweQZReportDlg::OnChooseUnderlying)
    ON_COMMAND(CNweQZReportDlg::kRebuildId, &CNweQZReportDlg::OnRebuild)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CNweQZReportDlg::OnDragData)
END_MESSAGE_MAP()

void RegisterNweQZReportResources()
{
    // The table is registered by address and therefore has to be static. The second static makes
    // the registration run once, however many windows are opened.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {nweqzreport::OptionsTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

std::function<bool(CWnd*, uint16_t, StockCode&)>& CNweQZReportDlg::StockChooser()
{
    // Empty until someone assigns a chooser through the returned reference; OnChooseUnderlying
    // then does nothing.
    static std::function<bool(CWnd*, uint16_t, StockCode&)> chooser;
    return chooser;
}

CNweQZReportDlg::CNweQZReportDlg(CWnd* pParent, CNweQZReportDlg** ownerSlot)
    : CQuorBaseDialog(kTemplate, pParent), m_ppOwnerSlot(ownerSlot)
{
    RegisterNweQZReportResources();
    // The slot is filled before Create, so it already points here while OnInitDialog runs.
    if (m_ppOwnerSlot)
        *m_ppOwnerSlot = this;
    if (Create(kTemplate, pParent))
        ShowWindow(SW_SHOW);
}

void CNweQZReportDlg::PostNcDestroy()
{
    // The object is deleted only while the slot still points to it. The slot is cleared first so
    // that nobody finds a dead pointer there, and no member may be touched after the delete.
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this) {
        *m_ppOwnerSlot = nullptr;
        delete this;
    }
}

void CNweQZReportDlg::OnCancel()
{
    // A window with a slot is modeless and has to be destroyed rather than ended. DestroyWindow
    // leads to PostNcDestroy and its delete, so nothing may follow it in this branch.
    if (m_ppOwnerSlot)
        DestroyWindow();
    else
        CQuorBaseDialog::OnCancel();
}

BOOL CNweQZReportDlg::OnInitDialog()
{
    using namespace nweqzreport;
    CQuorBaseDialog::OnInitDialog();
    m_underlyingBox.SubclassDlgItem(kUnderlyingId, this);
    m_infoTypeBox.SubclassDlgItem(kInfoTypeId, this);
    m_monthBox.SubclassDlgItem(kMonthId, this);
    for (const char* name : kInfoTypeNames)
        m_infoTypeBox.AddString(name);
    m_infoTypeBox.SetCurSel(kOptionStandard);
    {
        // The stock tables stay locked while the lists are collected. The lists hold plain
        // pointers to stocks that the market owns.
        auto lock = LockStockTables();
        for (const auto& [type, list] : {std::pair{kIndexOptionMarket, &m_indexUnderlyings},
                                         std::pair{kStockOptionMarket, &m_stockUnderlyings}}) {
            const MarketRecord* market = GetMarketInfo(type);
            // A market that is absent, or whose own type belongs to another group, adds nothing to
            // its list.
            if (!market || MarketType::GroupOf(market->marketType) != type)
                continue;
            for (const auto& stock : market->stocks)
                if (stock && stock->code.marketType != 0)
                    list->push_back(stock.get());
        }
        // Keeps the first kMaxIndexUnderlyings entries; the list of stock underlyings has no
        // limit.
        if (m_indexUnderlyings.size() > kMaxIndexUnderlyings)
            m_indexUnderlyings.resize(kMaxIndexUnderlyings);
    }
    FillUnderlyingBox();
    m_ladder.SetEmptyText(kEmptyLadder);
    // The rectangle is a placeholder, which LayoutControls replaces below.
    m_ladder.Create(CRect(0, 0, 10, 10), this, kLadderId);
    // The captions have to follow when the columns scroll. Capturing this is sound because the
    // ladder is a member and cannot outlive the dialog.
    m_ladder.columnsMoved = [this] { LayoutControls(); };
    m_ladder.SetColumns(OptionLadderColumns(kOptionStandard));
    m_ladder.SetColumnLook(kStrikeColumn, {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)});
    LayoutControls();
    return TRUE;
}

std::vector<StockCodeInfo*>& CNweQZReportDlg::ModeList(uint8_t mode)
{
    return mode == kIndexOptions ? m_indexUnderlyings : m_stockUnderlyings;
}

void CNweQZReportDlg::FillUnderlyingBox()
{
    // Refilling also drops an item that TakeUnderlying added to the box on behalf of the other
    // mode.
    m_underlyingBox.ResetContent();
    for (StockCodeInfo* stock : ModeList(m_nMode))
        AddToUnderlyingBox(stock);
    m_underlyingBox.SetCurSel(0);
}

int CNweQZReportDlg::AddToUnderlyingBox(StockCodeInfo* stock)
{
    const int item = m_underlyingBox.AddString(nweqzreport::UnderlyingText(*stock).c_str());
    // The item carries the stock's pointer, by which TakeUnderlying finds it again after a refill.
    m_underlyingBox.SetItemData(item, reinterpret_cast<DWORD_PTR>(stock));
    return item;
}

void CNweQZReportDlg::OnModeSwitch()
{
    std::string text;
    GetDlgItemText(kModeId, text);
    // The button's caption names the list that a click leads to, and it doubles as the state. The
    // window starts with stock options and the caption "指数期权", so the first click shows the index
    // list. Changing these texts means changing the template too.
    const bool toIndex = text == "指数期权";
    m_nMode = toIndex ? kIndexOptions : kStockOptions;
    SetDlgItemText(kModeId, toIndex ? "股票期权" : "指数期权");
    SetDlgItemText(kRebuildId, toIndex ? "股票期权报价" : "指数期权报价");
    FillUnderlyingBox();
}

void CNweQZReportDlg::TakeUnderlying(StockCodeInfo* stock)
{
    if (!stock)
        return;
    // Everything outside the stock option group counts as an index underlying.
    const uint8_t listMode =
        MarketType::GroupOf(stock->code.marketType) == kStockOptionMarket ? kStockOptions : kIndexOptions;
    std::vector<StockCodeInfo*>& list = ModeList(listMode);
    const bool known = std::find(list.begin(), list.end(), stock) != list.end();
    if (!known) {
        list.push_back(stock);
        // The oldest index entry gives way: with 20 entries a new one makes 21, and the first is
        // erased. The new one stands at the end and so is never the one to go.
        while (m_indexUnderlyings.size() > kMaxIndexUnderlyings)
            m_indexUnderlyings.erase(m_indexUnderlyings.begin());
    }
    if (listMode == m_nMode) {
        // The box mirrors the list of the mode it shows.
        FillUnderlyingBox();
        // FillUnderlyingBox selects the first item, so the taken stock has to be looked up and
        // selected again.
        for (int item = 0; item < m_underlyingBox.GetCount(); ++item)
            if (m_underlyingBox.GetItemData(item) == reinterpret_cast<DWORD_PTR>(stock))
                m_underlyingBox.SetCurSel(item);
    } else {
        // The box shows the other mode's list, so the stock is appended to the visible items
        // without switching the mode.
        m_underlyingBox.SetCurSel(AddToUnderlyingBox(stock));
    }
}

void CNweQZReportDlg::OnChooseUnderlying()
{
    StockCode chosen{};
    if (const auto& choose = StockChooser(); choose && choose(this, nweqzreport::kHongKongClass, chosen))
        TakeUnderlying(GetStock(&chosen, true));
}

LRESULT CNweQZReportDlg::OnDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record)
        return 0;
    // Only Hong Kong markets are accepted. The result is 1 for a code that was taken and 0 for one
    // that was refused.
    if (MarketType::ClassOf(record->stock.marketType) != nweqzreport::kHongKongClass) {
        MessageBox(m_hWnd, "请选择港股市场", "提示", MB_OK);
        return 0;
    }
    m_typedCode = record->stock;
    TakeUnderlying(GetStock(&m_typedCode, true));
    m_underlyingBox.SetFocus();
    return 1;
}

void CNweQZReportDlg::OnRebuild()
{
    RebuildLadder();
}

void CNweQZReportDlg::SetOptionSeries(std::vector<OptionSeriesRecord> series, std::vector<OptionMonth> months)
{
    // The months hold indexes into the series, so both are replaced in one call. The ladder keeps
    // its present rows until OnRebuild.
    m_series = std::move(series);
    m_months = std::move(months);
    m_monthBox.ResetContent();
    for (const OptionMonth& month : m_months)
        m_monthBox.AddString(std::to_string(month.value).c_str());
    m_monthBox.SetCurSel(-1);
}

void CNweQZReportDlg::RebuildLadder()
{
    // GetCurSel gives -1 without a selection, which here becomes 0, the standard type.
    const int infoType = std::max(m_infoTypeBox.GetCurSel(), 0);
    m_ladder.SetColumns(OptionLadderColumns(infoType));
    const int month = m_monthBox.GetCurSel();
    // Box positions match m_months. Without a chosen month the ladder gets no rows and shows its
    // note.
    m_ladder.SetRows(month >= 0 && size_t(month) < m_months.size()
                         ? BuildOptionLadderRows(m_series, m_months[size_t(month)], infoType)
                         : std::vector<std::vector<std::string>>{});
}

bool CNweQZReportDlg::IsInUnderlyingBox(HWND hwnd) const
{
    // Typing goes to the edit field inside the combo box, so the parent of the message's window is
    // compared as well.
    return hwnd && (hwnd == m_underlyingBox.m_hWnd || ::GetParent(hwnd) == m_underlyingBox.m_hWnd);
}

// Keys typed into the underlying box go to the keyboard wizard first.
BOOL CNweQZReportDlg::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR;
    if (key && IsInUnderlyingBox(pMsg->hwnd)) {
        const auto& active = GetBarServices().activePageFrame;
        KeyboardWizardRequest request{this, pMsg};
        // SendMessage returns only after the frame has handled the request, so the request can
        // live on the stack. A nonzero answer means the key was used up.
        if (CWnd* frame = active ? active() : nullptr;
            frame && frame->SendMessage(g_msgCompileData, kCompileDataKeyboardWizard, reinterpret_cast<LPARAM>(&request)))
            return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

HBRUSH CNweQZReportDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    // The colour is set after the base class has had its turn, so that the base cannot replace it;
    // the base's brush is kept.
    if (nCtlColor == CTLCOLOR_STATIC && (id == int(kCallCaptionId) || id == int(kPutCaptionId)))
        pDC->SetTextColor(nweqzreport::kCaptionColor);
    return brush;
}

// The line under the tool row, the side captions over the calls and the
// puts (following the ladder's scrolling) and the ladder below them.
void CNweQZReportDlg::LayoutControls()
{
    using namespace nweqzreport;
    CWnd* line = GetDlgItem(kLineId);
    CWnd* calls = GetDlgItem(kCallCaptionId);
    CWnd* puts = GetDlgItem(kPutCaptionId);
    // Sizing can start before the controls or the ladder exist, and there is nothing to lay out
    // then.
    if (!line || !calls || !puts || !m_ladder.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    line->MoveWindow(CRect(0, kLineTop, client.right, kLineTop + kLineHeight));
    CRect caption;
    calls->GetWindowRect(&caption);
    // The template gives the caption in dialog units, so its height in pixels is read from the
    // window. At 16 pixels the captions take 40 to 56 and the ladder starts at 60.
    const int captionHeight = caption.Height();
    const int ladderTop = kLadderTop + captionHeight;
    CNweHeaderCtrl& header = m_ladder.Header();
    const auto centreOver = [&](CWnd* label, int firstColumn, int lastColumn) {
        const int left = header.GetItemRect(firstColumn).left, right = header.GetItemRect(lastColumn).right;
        const int width = caption.Width();
        // With all columns 50 wide and no scrolling the calls span 0 to 350, so a caption 60 wide
        // starts at 175 - 30 = 145. Scrolling by 100 moves it to 45.
        const int x = (left + right) / 2 - width / 2;
        label->MoveWindow(CRect(x, kCaptionTop, x + width, kCaptionTop + captionHeight));
    };
    centreOver(calls, 0, kStrikeColumn - 1);
    centreOver(puts, kStrikeColumn + 1, kOptionLadderColumns - 1);
    // In a window too low for the ladder the rectangle becomes empty instead of turned upside
    // down.
    const CRect ladder(0, ladderTop, client.right, std::max(client.bottom, ladderTop));
    CRect current;
    m_ladder.GetWindowRect(&current);
    ScreenToClient(&current);
    // Moving only on a real change ends the cycle if the ladder answers its resize with
    // columnsMoved, which calls this method again.
    if (current != ladder)
        m_ladder.MoveWindow(ladder);
}

void CNweQZReportDlg::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    LayoutControls();
}
