#include "DlgFuturesCalc.h"

#include "DlgFuturesSetting.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>

IMPLEMENT_DYNAMIC(CDlgFuturesCalc, CQuorBaseDialog)

namespace futurescalc {

enum : UINT {
    kTemplate = 10186,
    kOpenPrice = 10342, kClosePrice = 10343, kLots = 10344, kVariety = 10340, kLong = 10307, kShort = 10324,
    kClear = 5, kOpenMargin = 10325, kCloseMargin = 10326, kFee = 10327, kOpenAmount = 10328,
    kCloseAmount = 10329, kNetProfit = 10330, kProfitRate = 10331, kBreakEven = 10332, kMinProfitPrice = 10333,
    kMaxLossPrice = 10334, kEditTable = 10323, kInputGroup = 10345, kSettingGroup = 10346, kResultGroup = 10347,
};

KxDialogResource CalculatorTemplate()
{
    KxDialogResource d;
    d.id = kTemplate;
    d.caption = "期货计算器";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "宋体";
    d.cx = 262;
    d.cy = 196;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD result = edit | ES_READONLY;
    const DWORD label = child | SS_RIGHT;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    struct Row {
        const char* text;
        UINT id;
        const char* unit;
    };
    const Row inputs[] = {{"开仓价:", kOpenPrice, "元/吨"}, {"平仓价:", kClosePrice, "元/吨"}, {"数量:", kLots, "手"}};
    for (short i = 0; i < 3; ++i) {
        const short y = short(18 + 15 * i);
        d.items.push_back({"Static", 0xFFFF, inputs[i].text, 8, short(y + 2), 34, 10, label, 0});
        d.items.push_back({"Edit", inputs[i].id, "", 44, y, 50, 12, edit | (inputs[i].id == kLots ? ES_NUMBER : 0), 0});
        d.items.push_back({"Static", 0xFFFF, inputs[i].unit, 96, short(y + 2), 24, 10, child | SS_LEFT, 0});
    }
    d.items.push_back({"Static", 0xFFFF, "品种:", 8, 80, 34, 10, label, 0});
    d.items.push_back({"ComboBox", kVariety, "", 44, 78, 76, 100, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0});
    d.items.push_back({"Button", kLong, "做多(&F)", 14, 96, 44, 12, child | WS_TABSTOP | BS_AUTORADIOBUTTON, 0});
    d.items.push_back({"Button", kShort, "做空(&E)", 64, 96, 44, 12, child | BS_AUTORADIOBUTTON, 0});
    d.items.push_back({"Button", kEditTable, "修改", 120, 174, 50, 14, button, 0});
    const Row results[] = {{"开仓保证金:", kOpenMargin, "元"},    {"平仓保证金:", kCloseMargin, "元"},
                           {"交易手续费:", kFee, "元"},           {"开仓总金额:", kOpenAmount, "元"},
                           {"平仓总金额:", kCloseAmount, "元"},   {"纯  利  润:", kNetProfit, "元"},
                           {"纯利润率:", kProfitRate, "%"},      {"平仓保本价:", kBreakEven, "元"},
                           {"最小盈利价:", kMinProfitPrice, "元"}, {"最大止损价:", kMaxLossPrice, "元"}};
    for (short i = 0; i < 10; ++i) {
        const short y = short(16 + 14 * i);
        d.items.push_back({"Static", 0xFFFF, results[i].text, 134, short(y + 2), 48, 10, label, 0});
        d.items.push_back({"Edit", results[i].id, "", 184, y, 56, 12, result, 0});
        d.items.push_back({"Static", 0xFFFF, results[i].unit, 242, short(y + 2), 12, 10, child | SS_LEFT, 0});
    }
    d.items.push_back({"Button", IDOK, "计算(&S)", 8, 174, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0});
    d.items.push_back({"Button", kClear, "清除(&L)", 64, 174, 50, 14, button, 0});
    d.items.push_back({"Button", IDCANCEL, "关闭(&C)", 204, 174, 50, 14, button, 0});
    d.items.push_back({"Button", kInputGroup, "输入...", 4, 4, 122, 66, child | BS_GROUPBOX, 0});
    d.items.push_back({"Button", kSettingGroup, "设置...", 4, 68, 122, 44, child | BS_GROUPBOX, 0});
    d.items.push_back({"Button", kResultGroup, "计算结果...", 130, 4, 128, 162, child | BS_GROUPBOX, 0});
    return d;
}

}  // namespace futurescalc

BEGIN_MESSAGE_MAP(CDlgFuturesCalc, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, futurescalc::kVariety, &CDlgFuturesCalc::OnVarietyChanged)
    ON_COMMAND(futurescalc::kLong, &CDlgFuturesCalc::OnLong)
    ON_COMMAND(futurescalc::kShort, &CDlgFuturesCalc::OnShort)
    ON_COMMAND(futurescalc::kClear, &CDlgFuturesCalc::OnClear)
    ON_COMMAND(futurescalc::kEditTable, &CDlgFuturesCalc::OnEditTable)
END_MESSAGE_MAP()

void RegisterFuturesCalcResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {futurescalc::CalculatorTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

CDlgFuturesCalc::CDlgFuturesCalc(CWnd* pParent, const std::string& feeFile)
    : CQuorBaseDialog(futurescalc::kTemplate, pParent),
      m_table(std::make_unique<FuturesFeeTable>(feeFile.empty() ? FuturesFeeTable::DefaultPath() : feeFile))
{
    RegisterFuturesCalcResources();
}

CDlgFuturesCalc::~CDlgFuturesCalc() = default;

void CDlgFuturesCalc::DoDataExchange(CDataExchange* pDX)
{
    using namespace futurescalc;
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kVariety, m_varieties);
    DDX_Text(pDX, kOpenPrice, m_trade.openPrice);
    DDX_Text(pDX, kClosePrice, m_trade.closePrice);
    DDX_Text(pDX, kLots, m_trade.lots);
    const std::pair<UINT, float*> results[] = {
        {kOpenMargin, &m_result.openMargin},   {kCloseMargin, &m_result.closeMargin},
        {kFee, &m_result.fee},                 {kOpenAmount, &m_result.openAmount},
        {kCloseAmount, &m_result.closeAmount}, {kNetProfit, &m_result.netProfit},
        {kProfitRate, &m_result.profitRate},   {kBreakEven, &m_result.breakEven},
        {kMinProfitPrice, &m_result.minProfitPrice}, {kMaxLossPrice, &m_result.maxLossPrice}};
    for (const auto& [id, value] : results)
        DDX_Text(pDX, int(id), *value);
}

BOOL CDlgFuturesCalc::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    FillVarieties();
    CheckRadioButton(futurescalc::kLong, futurescalc::kShort,
                     m_table->m_side == 1 ? futurescalc::kShort : futurescalc::kLong);
    return TRUE;
}

void CDlgFuturesCalc::FillVarieties()
{
    m_varieties.ResetContent();
    for (int i = 0; i < m_table->Count(); ++i)
        m_varieties.AddString(m_table->At(i)->name.c_str());
    m_varieties.SetCurSel(m_table->At(m_table->m_initialVariety) ? m_table->m_initialVariety : -1);
}

void CDlgFuturesCalc::Calculate()
{
    const FuturesVariety* variety = m_table->At(m_varieties.GetCurSel());
    if (!variety) {
        ::MessageBox(m_hWnd, "计算失败", "提示", MB_OK);
        return;
    }
    m_result = CalculateFutures(*variety, m_trade, m_table->m_side, m_table->m_minProfit, m_table->m_maxLoss);
    UpdateData(FALSE);
}

void CDlgFuturesCalc::OnOK()
{
    if (UpdateData(TRUE))
        Calculate();
}

void CDlgFuturesCalc::OnVarietyChanged()
{
    Calculate();
}

void CDlgFuturesCalc::OnEditTable()
{
    CDlgFuturesSetting setting(this);
    setting.m_pTable = m_table.get();
    setting.m_nCurrent = m_varieties.GetCurSel();
    if (setting.DoModal() != IDOK)
        return;
    FillVarieties();
    Calculate();
}

void CDlgFuturesCalc::OnClear()
{
    m_trade = FuturesTrade{};
    m_result = FuturesResult{};
    UpdateData(FALSE);
}
