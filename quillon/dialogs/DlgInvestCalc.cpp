#include "DlgInvestCalc.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/ComboBox.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Resources.h>
#include <kxplat/WinApp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDlgInvestCalc, CQuorBaseDialog)

namespace investcalc {

enum : UINT {
    kTemplate = 10090,
    kCode = 10230, kQuantity = 10231, kFeeRate = 10232, kMinFee = 10243, kBuy = 10233, kSell = 10234,
    kBonus = 10237, kRights = 10239, kDividend = 10238, kRightsPrice = 10240, kReference = 10241,
    kBreakEven = 10235, kInvested = 10236, kReturned = 10043, kTotalFee = 10044, kProfit = 10045,
    kProfitRate = 10046, kExRights = 10242, kReset = 10301, kCalculator = 10322, kTradeGroup = 10324,
    kExRightsGroup = 10325,
};

constexpr const char* kRateKey = "PoundAge";
constexpr const char* kMinFeeKey = "MinPound";
constexpr const char* kDefaultRate = "5.5";
constexpr const char* kDefaultMinFee = "10";
constexpr float kCompareScale = 100000.0f;
// Desktop calculators tried in this order.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk",
                                        "xcalc"};

std::string Fixed3(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", double(value));
    return text;
}

// Amounts are compared with the minimum fee at five decimals.
bool ReachesMinimum(float amount, float minimum)
{
    return int64_t(amount * kCompareScale) >= int64_t(minimum * kCompareScale);
}

float AtLeast(float amount, float minimum)
{
    return ReachesMinimum(amount, minimum) ? amount : minimum;
}

KxDialogResource CalculatorTemplate()
{
    KxDialogResource d;
    d.id = kTemplate;
    d.caption = "股市计算器";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 250;
    d.cy = 250;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD result = edit | ES_READONLY;
    const DWORD label = child | SS_RIGHT;
    const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    struct Row {
        const char* text;
        UINT id;
        DWORD style;
    };
    const Row left[] = {{"股票代码：", kCode, edit},           {"持股数量(股)：", kQuantity, edit | ES_NUMBER},
                        {"总手续费率(‰)：", kFeeRate, 0},      {"最低手续费(元)：", kMinFee, edit},
                        {"买入价格(元)：", kBuy, edit},         {"卖出价格(元)：", kSell, edit}};
    const Row right[] = {{"保本价位(元)：", kBreakEven, result}, {"投入资金(元)：", kInvested, result},
                         {"回收资金(元)：", kReturned, result},  {"总手续费(元)：", kTotalFee, result},
                         {"盈亏金额(元)：", kProfit, result},    {"盈亏比率(%)：", kProfitRate, result}};
    const Row exLeft[] = {{"每股送股(股)：", kBonus, edit},      {"每股配股(股)：", kRights, edit},
                          {"每股分红(元)：", kDividend, edit}};
    const Row exRight[] = {{"配股价格(元)：", kRightsPrice, edit}, {"基准价格(元)：", kReference, edit},
                           {"除权除息(元)：", kExRights, result}};
    for (short i = 0; i < 6; ++i) {
        const short y = short(16 + 14 * i);
        d.items.push_back({"Static", 0xFFFF, left[i].text, 8, short(y + 2), 62, 10, label, 0});
        if (left[i].id == kFeeRate)
            d.items.push_back({"ComboBox", kFeeRate, "", 72, y, 46, 80,
                               child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 0});
        else
            d.items.push_back({"Edit", left[i].id, "", 72, y, 46, 12, left[i].style, 0});
        d.items.push_back({"Static", 0xFFFF, right[i].text, 124, short(y + 2), 62, 10, label, 0});
        d.items.push_back({"Edit", right[i].id, "", 188, y, 54, 12, right[i].style, 0});
    }
    for (short i = 0; i < 3; ++i) {
        const short y = short(120 + 14 * i);
        d.items.push_back({"Static", 0xFFFF, exLeft[i].text, 8, short(y + 2), 62, 10, label, 0});
        d.items.push_back({"Edit", exLeft[i].id, "", 72, y, 46, 12, exLeft[i].style, 0});
        d.items.push_back({"Static", 0xFFFF, exRight[i].text, 124, short(y + 2), 62, 10, label, 0});
        d.items.push_back({"Edit", exRight[i].id, "", 188, y, 54, 12, exRight[i].style, 0});
    }
    d.items.push_back({"Button", IDOK, "计算(&C)", 8, 174, 52, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0});
    d.items.push_back({"Button", kReset, "重置(&R)", 66, 174, 52, 14, button, 0});
    d.items.push_back({"Button", kCalculator, "系统计算器(&W)", 124, 174, 62, 14, button, 0});
    d.items.push_back({"Button", IDCANCEL, "关闭", 192, 174, 50, 14, button, 0});
    // The frames have ids of their own: the layer finds them by id to lay them under the fields.
    d.items.push_back({"Button", kTradeGroup, "投资盈亏", 4, 4, 242, 100, child | BS_GROUPBOX, 0});
    d.items.push_back({"Button", kExRightsGroup, "除权除息", 4, 108, 242, 58, child | BS_GROUPBOX, 0});
    d.cy = 196;
    return d;
}

}  // namespace investcalc

BEGIN_MESSAGE_MAP(CDlgInvestCalc, CQuorBaseDialog)
    ON_COMMAND(investcalc::kReset, &CDlgInvestCalc::OnReset)
    ON_COMMAND(investcalc::kCalculator, &CDlgInvestCalc::OnSystemCalculator)
    ON_CONTROL(EN_KILLFOCUS, investcalc::kCode, &CDlgInvestCalc::OnCodeLeft)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgInvestCalc::OnDragData)
END_MESSAGE_MAP()

void RegisterInvestCalcResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {investcalc::CalculatorTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

InvestResults CalculateInvestment(const InvestInputs& in)
{
    using investcalc::AtLeast;
    using investcalc::Fixed3;
    using investcalc::ReachesMinimum;
    const float r = float(std::strtod(in.feeRate.c_str(), nullptr)) * 0.001f;
    const auto n = float(in.quantity);
    const float p = in.buyPrice, s = in.sellPrice, m = in.minFee;
    InvestResults out;
    // Without shares and a price there is no trade, and no fee to charge:
    // the results that need them stay empty.
    const bool bought = in.quantity != 0 && p > 0;
    const bool sold = in.quantity != 0 && s > 0;
    const float buyFee = AtLeast(n * p * r, m);
    const float sellFee = AtLeast(n * s * r, m);
    const float invested = n * p + buyFee;
    const float returned = n * s - sellFee;
    if (bought) {
        float breakEven = 0;
        if (r != 1.0f) {
            const float b = (1 + r) * p / (1 - r);
            breakEven = ReachesMinimum(n * b * r, m) ? b : (p * n + 2 * m) / n;
        }
        out.breakEven = Fixed3(breakEven);
        out.invested = Fixed3(invested);
    }
    if (sold)
        out.returned = Fixed3(returned);
    if (bought && sold) {
        out.totalFee = Fixed3(buyFee + AtLeast(r * n * s, m));
        out.profit = Fixed3(returned - invested);
        if (int64_t(invested) == 0) {
            out.profitRate = "0.000";
        } else {
            char text[48];
            std::snprintf(text, sizeof text, "%.2f%%", double((returned - invested) / invested * 100));
            out.profitRate = text;
        }
    }
    const float exRights = (in.referencePrice - in.dividendPerShare + in.rightsPrice * in.rightsPerShare) /
                           (in.rightsPerShare + in.bonusPerShare + 1);
    out.exRights = int64_t(exRights * 1000) == 0 ? "0.000" : Fixed3(exRights);
    return out;
}

void StartDesktopCalculator()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return;
    std::string found;
    for (const char* name : investcalc::kCalculators) {
        std::string folders = path;
        for (size_t start = 0; found.empty() && start <= folders.size();) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
            if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0)
                found = candidate.string();
            start = end + 1;
        }
        if (!found.empty())
            break;
    }
    if (found.empty())
        return;
    // Detached: the calculator is nobody's child once the middle process ends.
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        if (::fork() == 0) {
            const char* argv[] = {found.c_str(), nullptr};
            ::execv(found.c_str(), const_cast<char* const*>(argv));
        }
        ::_exit(0);
    }
    if (middle > 0)
        ::waitpid(middle, nullptr, 0);
}

std::function<void()>& CDlgInvestCalc::CalculatorLauncher()
{
    static std::function<void()> launcher = &StartDesktopCalculator;
    return launcher;
}

CDlgInvestCalc::CDlgInvestCalc(CWnd* pParent, CDlgInvestCalc** ownerSlot)
    : CQuorBaseDialog(investcalc::kTemplate, pParent), m_ppOwnerSlot(ownerSlot)
{
    RegisterInvestCalcResources();
    if (m_ppOwnerSlot)
        *m_ppOwnerSlot = this;
    if (Create(investcalc::kTemplate, pParent)) {
        CenterWindow(pParent);
        ShowWindow(SW_SHOW);
    }
}

void CDlgInvestCalc::PostNcDestroy()
{
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this)
        *m_ppOwnerSlot = nullptr;
    delete this;
}

void CDlgInvestCalc::DoDataExchange(CDataExchange* pDX)
{
    using namespace investcalc;
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCode, m_strCode);
    DDX_Text(pDX, kQuantity, m_inputs.quantity);
    DDX_CBString(pDX, kFeeRate, m_inputs.feeRate);
    DDX_Text(pDX, kMinFee, m_inputs.minFee);
    DDX_Text(pDX, kBuy, m_inputs.buyPrice);
    DDX_Text(pDX, kSell, m_inputs.sellPrice);
    DDX_Text(pDX, kBonus, m_inputs.bonusPerShare);
    DDX_Text(pDX, kRights, m_inputs.rightsPerShare);
    DDX_Text(pDX, kDividend, m_inputs.dividendPerShare);
    DDX_Text(pDX, kRightsPrice, m_inputs.rightsPrice);
    DDX_Text(pDX, kReference, m_inputs.referencePrice);
}

BOOL CDlgInvestCalc::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (auto* rates = static_cast<CComboBox*>(GetDlgItem(investcalc::kFeeRate)))
        for (const char* rate : {"5.5", "6.5", "7.5", "1.5", "4.5", "5.0"})
            rates->AddString(rate);
    if (CWinApp* app = AfxGetApp()) {
        m_inputs.feeRate = app->GetProfileString(kProfileSection, investcalc::kRateKey, investcalc::kDefaultRate);
        m_inputs.minFee = float(std::strtod(
            app->GetProfileString(kProfileSection, investcalc::kMinFeeKey, investcalc::kDefaultMinFee).c_str(),
            nullptr));
    }
    UpdateData(FALSE);
    Calculate();
    return TRUE;
}

void CDlgInvestCalc::Calculate()
{
    using namespace investcalc;
    m_results = CalculateInvestment(m_inputs);
    const std::pair<UINT, const std::string*> fields[] = {
        {kBreakEven, &m_results.breakEven}, {kInvested, &m_results.invested}, {kReturned, &m_results.returned},
        {kTotalFee, &m_results.totalFee},   {kProfit, &m_results.profit},     {kProfitRate, &m_results.profitRate},
        {kExRights, &m_results.exRights}};
    for (const auto& [id, text] : fields)
        SetDlgItemText(int(id), text->c_str());
}

void CDlgInvestCalc::OnOK()
{
    if (UpdateData(TRUE))
        Calculate();
}

void CDlgInvestCalc::OnReset()
{
    const std::string code = m_strCode, rate = m_inputs.feeRate;
    m_inputs = InvestInputs{};
    m_inputs.feeRate = rate;
    m_strCode = code;
    UpdateData(FALSE);
    if (UpdateData(TRUE))
        Calculate();
}

void CDlgInvestCalc::OnSystemCalculator()
{
    if (const auto& launch = CalculatorLauncher())
        launch();
}

void CDlgInvestCalc::OnCodeLeft()
{
    UpdateData(TRUE);
}

LRESULT CDlgInvestCalc::OnDragData(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record)
        return 0;
    m_strCode.assign(record->stock.code, strnlen(record->stock.code, sizeof record->stock.code));
    UpdateData(FALSE);
    SetFocus();
    return 1;
}

BOOL CDlgInvestCalc::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        const int id = focus ? focus->GetDlgCtrlID() : 0;
        if (id != IDOK && id != IDCANCEL)
            NextDlgCtrl();
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgInvestCalc::OnCancel()
{
    UpdateData(TRUE);
    if (CWinApp* app = AfxGetApp()) {
        char minimum[48];
        std::snprintf(minimum, sizeof minimum, "%.3f", double(m_inputs.minFee));
        app->WriteProfileString(kProfileSection, investcalc::kRateKey, m_inputs.feeRate.c_str());
        app->WriteProfileString(kProfileSection, investcalc::kMinFeeKey, minimum);
    }
    DestroyWindow();
}
