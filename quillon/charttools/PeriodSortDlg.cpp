/*
 * Collects a date span, a ranking measure and a stock range, and hands them to the active page
 * frame as one record. The range sits in a process-wide list: opening fills it when it is empty, a
 * delivered list replaces it, OK empties it after sending and cancel frees it. One registered
 * message serves both directions, and its wParam tells apart the request for a range, its
 * delivery, the question for the current list and the final settings.
 */
#include "PeriodSortDlg.h"

#include "ChartToolServices.h"

#include <Expression.h>
#include <KxView.h>
#include <RegisteredMessages.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <cstring>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>

#include <memory>

namespace {

enum : UINT {
    IDD_PERIOD_SORT = 398,
    IDC_PERIOD_START = 1781,
    IDC_PERIOD_END = 1782,
    IDC_PERIOD_MEASURE_FIRST = 1336,
    IDC_PERIOD_AMPLITUDE = 1877,
    IDC_PERIOD_TURNOVER = 1878,
    IDC_PERIOD_VOLUME_RATIO = 1370,
    IDC_PERIOD_AMOUNT = 1163,
    IDC_PERIOD_USER = 1164,
    IDC_PERIOD_FORMULA = 10299,
    IDC_PERIOD_RANGE = 1364,
    IDC_PERIOD_CHOOSE_RANGE = 1654,
    IDC_PERIOD_EXACT = 10300,
};
constexpr UINT kMeasureIds[] = {IDC_PERIOD_MEASURE_FIRST, IDC_PERIOD_AMPLITUDE, IDC_PERIOD_TURNOVER,
                                IDC_PERIOD_VOLUME_RATIO,  IDC_PERIOD_AMOUNT,    IDC_PERIOD_USER};
// Indexed by m_nMeasure, the radio's place in its group, so the order must follow the radios in
// the dialog table: index 2, the turnover radio, gives 30124.
constexpr int32_t kMeasureCommands[] = {30123, 30126, 30124, 30125, 30123, 30127};
constexpr int kUserMeasure = 5;
constexpr WPARAM kRangeDelivered = 1;
constexpr WPARAM kChooseRange = 2;
constexpr WPARAM kRangeAsked = 3;
constexpr int32_t kNotAMarket = -1;

const KxResourceTable& PeriodSortTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD radio = child | BS_AUTORADIOBUTTON;
        KxDialogResource dialog;
        dialog.id = IDD_PERIOD_SORT;
        dialog.caption = "阶段排序";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 229;
        dialog.cy = 153;
        // WS_GROUP on the first radio starts the group that DDX_Radio counts from 0. The amount
        // radio lacks WS_VISIBLE and shares its spot with the user radio, yet it still takes index
        // 4, which makes the user radio 5, the value of kUserMeasure.
        dialog.items = {
            {"Static", 0xFFFF, "起始日期", 8, 10, 34, 10, child | SS_LEFT, 0},
            {"SysDateTimePick32", IDC_PERIOD_START, "", 44, 8, 70, 13, child | WS_TABSTOP, 0},
            {"Static", 0xFFFF, "终止日期", 120, 10, 34, 10, child | SS_LEFT, 0},
            {"SysDateTimePick32", IDC_PERIOD_END, "", 154, 8, 70, 13, child | WS_TABSTOP, 0},
            {"Button", 0xFFFF, "排序类型", 6, 26, 218, 48, child | BS_GROUPBOX, 0},
            {"Button", IDC_PERIOD_MEASURE_FIRST, "涨跌幅度", 14, 38, 56, 10, radio | WS_GROUP | WS_TABSTOP, 0},
            {"Button", IDC_PERIOD_AMPLITUDE, "振荡幅度", 80, 38, 56, 10, radio, 0},
            {"Button", IDC_PERIOD_TURNOVER, "换手率", 146, 38, 56, 10, radio, 0},
            {"Button", IDC_PERIOD_VOLUME_RATIO, "量比幅度", 14, 52, 56, 10, radio, 0},
            {"Button", IDC_PERIOD_AMOUNT, "成交额", 80, 52, 56, 10, WS_CHILD | BS_AUTORADIOBUTTON, 0},
            {"Button", IDC_PERIOD_USER, "用户自定义", 80, 52, 60, 10, radio, 0},
            {"Static", IDC_PERIOD_FORMULA, "请确保历史数据完整!", 146, 52, 74, 20, child | SS_LEFT, 0},
            {"Button", 0xFFFF, "股票范围：", 6, 78, 218, 30, child | BS_GROUPBOX, 0},
            {"Static", IDC_PERIOD_RANGE, "目前空，请选择", 14, 91, 150, 10, child | SS_LEFT, 0},
            {"Button", IDC_PERIOD_CHOOSE_RANGE, "选择范围", 170, 88, 48, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
            {"Button", IDC_PERIOD_EXACT, "精确除权", 8, 114, 60, 10, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
            {"Static", 0xFFFF, "请确保历史数据完整!", 72, 115, 100, 10, child | SS_LEFT, 0},
            {"Button", IDOK, "确定", 118, 133, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
            {"Button", IDCANCEL, "取消", 174, 133, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

// The holder outlives the list: after a reset it is null again and Range() can put a new list in
// it.
std::unique_ptr<RangeList>& RangeHolder()
{
    static std::unique_ptr<RangeList> range;
    return range;
}

CWnd* PeriodSortFrame()
{
    const auto& frame = ChartToolServices::Get().activePageFrame;
    return frame ? frame() : nullptr;
}

// 5 March 2024 becomes 20240305, so comparing two results as integers compares the dates.
int32_t YyyyMmDd(const SYSTEMTIME& time) { return time.wYear * 10000 + time.wMonth * 100 + time.wDay; }

// The display name of the market type, else its sub-market's own name.
std::string MarketTypeName(uint16_t type)
{
    std::string name = GetMarketName(type, type & MarketType::SubTypeMask);
    // The sub-market is looked up only when the first name is empty. strnlen stops at the field's
    // size, so a name that fills the field without a terminator is not read past its end.
    if (const SubMarketInfo* sub = name.empty() ? GetSubMarketInfo(type) : nullptr)
        name.assign(sub->name, strnlen(sub->name, sizeof sub->name));
    return name;
}

SYSTEMTIME PickerLimit(WORD year)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = 1;
    time.wDay = 1;
    return time;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPeriodSortDlg, CQuorBaseDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PERIOD_MEASURE_FIRST, IDC_PERIOD_MEASURE_FIRST, &CPeriodSortDlg::OnMeasure)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PERIOD_AMPLITUDE, IDC_PERIOD_TURNOVER, &CPeriodSortDlg::OnMeasure)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PERIOD_VOLUME_RATIO, IDC_PERIOD_VOLUME_RATIO, &CPeriodSortDlg::OnMeasure)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PERIOD_AMOUNT, IDC_PERIOD_USER, &CPeriodSortDlg::OnMeasure)
ON_COMMAND(IDC_PERIOD_CHOOSE_RANGE, &CPeriodSortDlg::OnChooseRange)
ON_REGISTERED_MESSAGE(g_msgCompileData, &CPeriodSortDlg::OnCompileData)
END_MESSAGE_MAP()

CPeriodSortDlg::CPeriodSortDlg(CWnd* pParent) : CQuorBaseDialog(IDD_PERIOD_SORT, pParent)
{
    static const bool registered = (KxRegisterResources(&PeriodSortTable()), true);
    (void)registered;
}

// A reference taken from here dangles once FreeRange has run, so fetch the list again instead of
// keeping it.
RangeList& CPeriodSortDlg::Range()
{
    if (!RangeHolder())
        RangeHolder() = std::make_unique<RangeList>();
    return *RangeHolder();
}

void CPeriodSortDlg::FreeRange() { RangeHolder().reset(); }

// An index outside the table, such as the -1 that DDX_Radio stores when no button is checked,
// falls back to the first command.
int32_t CPeriodSortDlg::CommandOfMeasure(int measure)
{
    return measure >= 0 && measure < int(std::size(kMeasureCommands)) ? kMeasureCommands[measure] : kMeasureCommands[0];
}

void CPeriodSortDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PERIOD_MEASURE_FIRST, m_nMeasure);
}

BOOL CPeriodSortDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    RangeList& range = Range();
    m_start.SubclassDlgItem(IDC_PERIOD_START, this);
    m_end.SubclassDlgItem(IDC_PERIOD_END, this);
    const SYSTEMTIME first = PickerLimit(1978), last = PickerLimit(2038);
    for (CDateTimeCtrl* picker : {&m_start, &m_end}) {
        picker->SetRange(&first, &last);
        picker->SetFormat("yyyy年MM月dd日");
    }
    // A zero year means the caller set no date, and the picker keeps the one it already shows.
    if (m_startTime.wYear)
        m_start.SetTime(&m_startTime);
    if (m_endTime.wYear)
        m_end.SetTime(&m_endTime);
    // A list left by an earlier use is kept. An empty one gets the market of the active page's
    // current stock, or two fixed markets when the frame, the page or the stock is missing. The
    // names stay empty until ShowRange fills them in.
    if (range.empty()) {
        const auto& currentPage = ChartToolServices::Get().currentChartPage;
        auto* view = dynamic_cast<CKxView*>(PeriodSortFrame() && currentPage ? currentPage() : nullptr);
        if (const StockCodeInfo* stock = view ? view->GetCurrentStock() : nullptr)
            range.push_back({std::string(), int32_t(stock->code.marketType)});
        else
            range = {{std::string(), 0x1101}, {std::string(), 0x1201}};
    }
    CheckDlgButton(IDC_PERIOD_EXACT, BST_CHECKED);
    UpdateData(FALSE);
    ApplyMeasure();
    ShowRange();
    return TRUE;
}

std::string CPeriodSortDlg::RangeText() const
{
    const RangeList& range = Range();
    if (range.empty())
        return "目前空，请选择";
    std::string text;
    // The comma depends on the text so far, not on the position, so nameless entries at the start
    // leave no leading comma.
    for (const RangeItem& entry : range)
        text += (text.empty() ? "" : ",") + entry.name;
    return text;
}

// Entries of a market take the market's name.
void CPeriodSortDlg::ShowRange()
{
    // Entries with a negative code are not markets and keep the name they came with.
    for (RangeItem& entry : Range())
        if (entry.rangeCode != kNotAMarket && entry.rangeCode >= 0)
            entry.name = MarketTypeName(uint16_t(entry.rangeCode));
    SetDlgItemText(IDC_PERIOD_RANGE, RangeText().c_str());
}

void CPeriodSortDlg::ApplyMeasure()
{
    if (CWnd* formula = GetDlgItem(IDC_PERIOD_FORMULA))
        formula->EnableWindow(m_nMeasure == kUserMeasure);
}

void CPeriodSortDlg::OnMeasure(UINT id)
{
    (void)id;
    // Must be saved before UpdateData overwrites m_nMeasure with the radio just clicked, or a
    // cancelled formula choice would have nothing to return to.
    m_nPreviousMeasure = m_nMeasure;
    UpdateData(TRUE);
    ApplyMeasure();
    if (m_nMeasure != kUserMeasure)
        return;
    const auto& choose = ChartToolServices::Get().chooseFormula;
    if (!choose)
        return;
    if (CExpression* formula = choose(this)) {
        m_pChosenFormula = formula;
        SetDlgItemText(IDC_PERIOD_FORMULA, (formula->GetName() + "-" + formula->GetDescription()).c_str());
        return;
    }
    // No formula was chosen: going from measure 2 to the user radio and cancelling checks 2 again
    // and disables the formula text. A formula chosen earlier stays in m_pChosenFormula.
    m_nMeasure = m_nPreviousMeasure;
    UpdateData(FALSE);
    ApplyMeasure();
}

void CPeriodSortDlg::OnChooseRange()
{
    if (CWnd* frame = PeriodSortFrame())
        frame->SendMessage(g_msgCompileData, kChooseRange, LPARAM(this));
}

LRESULT CPeriodSortDlg::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kRangeDelivered) {
        // The delivered list is copied, so the sender keeps its own; a null pointer leaves the
        // current range as it was.
        if (const auto* given = reinterpret_cast<const RangeList*>(lParam)) {
            Range() = *given;
            ShowRange();
        }
        return 0;
    }
    // Hands out the address of the live list, not a copy: changes made through it take effect
    // here, and it is valid until FreeRange.
    if (wParam == kRangeAsked)
        return LRESULT(&Range());
    return 0;
}

void CPeriodSortDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    SYSTEMTIME start{}, end{};
    m_start.GetTime(&start);
    m_end.GetTime(&end);
    PeriodSortSettings settings;
    settings.startDate = YyyyMmDd(start);
    settings.endDate = YyyyMmDd(end);
    // Equal dates pass, giving a period of one day.
    if (settings.endDate < settings.startDate) {
        ::MessageBox(GetSafeHwnd(), "起始时间设置错误", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    settings.command = CommandOfMeasure(m_nMeasure);
    settings.exactExRights = IsDlgButtonChecked(IDC_PERIOD_EXACT) == BST_CHECKED ? 1 : 0;
    // The record is on the stack and points to the live list. SendMessage returns only after the
    // frame has handled it, so both are valid during the call, but a receiver that needs them
    // later must copy them.
    settings.range = &Range();
    settings.formula = m_nMeasure == kUserMeasure ? m_pChosenFormula : nullptr;
    if (CWnd* frame = PeriodSortFrame())
        frame->SendMessage(g_msgCompileData, kPeriodSortCompileCode, LPARAM(&settings));
    // Has to follow the send, which passes this same list. The next opening then starts from the
    // default range.
    Range().clear();
    CQuorBaseDialog::OnOK();
}

void CPeriodSortDlg::OnCancel()
{
    FreeRange();
    CQuorBaseDialog::OnCancel();
}
