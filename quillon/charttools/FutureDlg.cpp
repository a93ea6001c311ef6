#include "FutureDlg.h"

#include "KLineDateStep.h"
#include "KLinePanes.h"

#include <CutTechAnalysis.h>
#include <DrawTechKLine.h>
#include <KxView.h>
#include <OverlayStock.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <cmath>
#include <ctime>

IMPLEMENT_DYNAMIC(CFutureDlg, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_FUTURE = 11425,
    IDC_FUTURE_PANES = 11448,
    IDC_FUTURE_DATE = 11450,
    IDC_FUTURE_PREVIOUS = 11428,
    IDC_FUTURE_NEXT = 11429,
    IDC_FUTURE_AMOUNT_UNIT = 11447,
    IDC_FUTURE_APPLY = 11427,
};
constexpr UINT kFutureValueIds[CFutureDlg::kRows] = {11430, 11431, 11432, 11433, 11434, 11435};
constexpr UINT kFuturePercentIds[CFutureDlg::kRows] = {11449, 11436, 11437, 11438, 11439, 1003};
constexpr UINT kFutureSpinIds[CFutureDlg::kRows] = {11441, 11442, 11443, 11444, 11445, 11446};
constexpr const char* kFutureLabels[CFutureDlg::kRows] = {"开盘价：", "收盘价：", "最高价：", "最低价：", "成交量：", "成交额："};
constexpr const char* kFutureUnits[CFutureDlg::kRows] = {"元", "元", "元", "元", "手", "万元"};

const KxResourceTable& FutureTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
        KxDialogResource dialog;
        dialog.id = IDD_FUTURE;
        dialog.caption = "未来预测：";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 236;
        dialog.cy = 196;
        dialog.items = {
            {"ComboBox", IDC_FUTURE_PANES, "", 8, 6, 220, 80, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
            {"Static", IDC_FUTURE_DATE, "日期", 8, 26, 112, 10, child | SS_LEFT, 0},
            {"Button", IDC_FUTURE_PREVIOUS, "上一天", 124, 23, 50, 14, button, 0},
            {"Button", IDC_FUTURE_NEXT, "下一天", 178, 23, 50, 14, button, 0},
        };
        for (int row = 0; row < CFutureDlg::kRows; ++row) {
            const short y = short(46 + row * 20);
            dialog.items.push_back({"Static", 0xFFFF, kFutureLabels[row], 8, short(y + 2), 38, 10, child | SS_LEFT, 0});
            dialog.items.push_back({"Edit", kFutureValueIds[row], "", 48, y, 70, 13, edit, 0});
            dialog.items.push_back({"Static", row == CFutureDlg::kAmount ? UINT(IDC_FUTURE_AMOUNT_UNIT) : 0xFFFF,
                                    kFutureUnits[row], 122, short(y + 2), 26, 10, child | SS_LEFT, 0});
            dialog.items.push_back({"Edit", kFuturePercentIds[row], "", 150, y, 56, 13, edit, 0});
            dialog.items.push_back({"msctls_updown32", kFutureSpinIds[row], "", 206, y, 10, 13, child, 0});
            dialog.items.push_back({"Static", 0xFFFF, "%", 220, short(y + 2), 10, 10, child | SS_LEFT, 0});
        }
        dialog.items.push_back({"Button", IDOK, "确定", 70, 174, 50, 14, button | BS_DEFPUSHBUTTON, 0});
        dialog.items.push_back({"Button", IDCANCEL, "取消", 124, 174, 50, 14, button, 0});
        dialog.items.push_back({"Button", IDC_FUTURE_APPLY, "应用", 178, 174, 50, 14, button, 0});
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

// A K-line pane's loaded series, written through its analysis region.
class PaneFutureSeries : public IFutureSeries {
public:
    PaneFutureSeries(OverlayStock& stock, CCutTechAnalysis* analysis, CKxView* page)
        : m_stock(stock), m_analysis(analysis), m_page(page)
    {
    }
    StockCode Code() const override { return m_stock.code; }
    int Period() const override { return m_analysis ? m_analysis->GetPeriod().code : kPeriodDay; }
    int Count() const override { return m_stock.count; }
    const DayRecord* Records() const override { return m_stock.records.get(); }
    void SetFutureBar(const DayRecord& bar) override
    {
        m_stock.AppendOrReplaceLast(bar);
        if (m_analysis && m_page)
            m_analysis->ApplyStockData(&m_stock, m_page, true, nullptr);
        if (m_page && m_page->GetWnd())
            m_page->GetWnd()->Invalidate();
    }

private:
    OverlayStock& m_stock;
    CCutTechAnalysis* m_analysis;
    CKxView* m_page;
};

bool IsPriceRow(CFutureDlg::Row row) { return row <= CFutureDlg::kLow; }

// Prices follow the previous close; volume and amount their own row.
double PreviousOf(const DayRecord& previous, CFutureDlg::Row row)
{
    if (IsPriceRow(row))
        return previous.close;
    return row == CFutureDlg::kVolume ? double(previous.volume) : double(previous.amount);
}

std::string SeriesTitle(const StockCode& code)
{
    const StockCodeInfo* stock = GetStock(&code, true);
    const std::string name = stock ? kx::Truncate(stock->GetName(), 16) : std::string();
    const std::string pinyin = stock ? kx::Truncate(std::string(stock->pinyin, strnlen(stock->pinyin, sizeof stock->pinyin)), 16) : std::string();
    return name + "/" + pinyin + " : " + code.GetCodeString().substr(0, 6);
}

int32_t NowForPeriod(int period)
{
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    if (period >= 1 && period <= 5)
        return EncodeMinuteDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min);
    return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFutureDlg, CQuorBaseDialog)
ON_CONTROL(CBN_SELCHANGE, IDC_FUTURE_PANES, &CFutureDlg::OnPaneSelected)
ON_COMMAND(IDC_FUTURE_PREVIOUS, &CFutureDlg::OnPreviousDay)
ON_COMMAND(IDC_FUTURE_NEXT, &CFutureDlg::OnNextDay)
ON_COMMAND(IDC_FUTURE_APPLY, &CFutureDlg::OnApply)
ON_CONTROL_RANGE(EN_CHANGE, 11430, 11449, &CFutureDlg::OnEditChange)
ON_CONTROL_RANGE(EN_CHANGE, 1003, 1003, &CFutureDlg::OnEditChange)
END_MESSAGE_MAP()

CFutureDlg::CFutureDlg(CKxView* page, CWnd* pParent) : CFutureDlg(std::vector<IFutureSeries*>(), pParent)
{
    if (!page)
        return;
    for (CDrawTechKLine* pane : CollectKLinePanes(*page))
        if (OverlayStock* stock = pane->GetDataList(); stock && stock->count > 0) {
            m_ownSeries.push_back(
                std::make_unique<PaneFutureSeries>(*stock, dynamic_cast<CCutTechAnalysis*>(pane->GetCut()), page));
            m_series.push_back(m_ownSeries.back().get());
        }
}

CFutureDlg::CFutureDlg(std::vector<IFutureSeries*> series, CWnd* pParent)
    : CQuorBaseDialog(IDD_FUTURE, pParent), m_series(std::move(series))
{
    static const bool registered = (KxRegisterResources(&FutureTable()), true);
    (void)registered;
}

CFutureDlg::~CFutureDlg() = default;

UINT CFutureDlg::ValueEditId(Row row) { return kFutureValueIds[row]; }
UINT CFutureDlg::PercentEditId(Row row) { return kFuturePercentIds[row]; }
UINT CFutureDlg::SpinId(Row row) { return kFutureSpinIds[row]; }

BOOL CFutureDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_panes.SubclassDlgItem(IDC_FUTURE_PANES, this);
    for (IFutureSeries* series : m_series) {
        const std::string title = SeriesTitle(series->Code());
        if (m_panes.FindStringExact(-1, title.c_str()) >= 0)
            continue;
        m_panes.SetItemData(m_panes.AddString(title.c_str()), DWORD_PTR(series));
    }
    if (m_panes.GetCount() > 0) {
        m_panes.SetCurSel(0);
        OnPaneSelected();
    }
    return TRUE;
}

void CFutureDlg::OnPaneSelected()
{
    const int selected = m_panes.GetCurSel();
    if (selected >= 0)
        SelectSeries(reinterpret_cast<IFutureSeries*>(m_panes.GetItemData(selected)));
}

void CFutureDlg::SelectSeries(IFutureSeries* series)
{
    m_pSeries = series;
    if (!series)
        return;
    const int n = series->Count();
    if (n >= 1) {
        m_shown = series->Records()[n - 1];
        m_previous = series->Records()[n >= 2 ? n - 2 : n - 1];
        m_currentDate = m_shown.date;
    } else {
        m_currentDate = NowForPeriod(series->Period());
        m_shown = DayRecord{};
        m_previous = DayRecord{};
        m_shown.date = m_currentDate;
        ApplyShownBar();
    }
    Display();
    m_bChanged = false;
}

int CFutureDlg::PriceUnit() const
{
    const StockCode code = m_pSeries ? m_pSeries->Code() : StockCode{};
    return std::max(GetStockPriceUnit(&code), 1);
}

int CFutureDlg::Decimals() const
{
    const StockCode code = m_pSeries ? m_pSeries->Code() : StockCode{};
    return std::max(GetCodeDecimals(&code), 0);
}

bool CFutureDlg::IsFuturesMarket() const
{
    const uint16_t type = m_pSeries ? m_pSeries->Code().marketType : 0;
    return IsMarketClass(type, MarketType::Futures) || IsMarketClass(type, MarketType::Foreign);
}

double CFutureDlg::RowValue(const DayRecord& bar, Row row) const
{
    switch (row) {
    case kOpen: return bar.open;
    case kClose: return bar.close;
    case kHigh: return bar.high;
    case kLow: return bar.low;
    case kVolume: return bar.volume;
    default: return bar.amount;
    }
}

double CFutureDlg::EditToRaw(Row row, const std::string& text) const
{
    const double value = std::atof(text.c_str());
    if (IsPriceRow(row))
        return std::round(value * PriceUnit());
    if (row == kVolume || IsFuturesMarket())
        return std::round(value);
    return std::round(value * m_amountFactor);
}

std::string CFutureDlg::RawToEdit(Row row, double raw) const
{
    if (IsPriceRow(row))
        return kx::Format(" %.*f", Decimals(), raw / PriceUnit());
    if (row == kVolume || IsFuturesMarket() || m_amountFactor == 1)
        return kx::Format(" %.0f", raw);
    return kx::Format(" %.*f", Decimals(), raw / m_amountFactor);
}

std::string CFutureDlg::PercentText(double value, double previous) const
{
    if (value == previous || previous == 0)
        return kx::Format("%.*f", Decimals(), 0.0);
    return kx::Format("%+.*f", Decimals(), (value - previous) * 100 / previous);
}

void CFutureDlg::SetEdit(UINT id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

void CFutureDlg::Display()
{
    m_bDisplaying = true;
    const int period = m_pSeries ? m_pSeries->Period() : kPeriodDay;
    if (period >= 1 && period <= 5) {
        const int rest = m_currentDate % 100000000;
        SetDlgItemText(IDC_FUTURE_DATE, kx::Format("%d年%d月%d日 %02d:%02d", 2010 + m_currentDate / 100000000,
                                                   rest / 1000000, rest / 10000 % 100, rest / 100 % 100, rest % 100)
                                            .c_str());
    } else {
        SetDlgItemText(IDC_FUTURE_DATE,
                       kx::Format("%d年%d月%d日", m_currentDate / 10000, m_currentDate / 100 % 100, m_currentDate % 100).c_str());
    }
    if (!IsFuturesMarket()) {
        const double amount = m_shown.amount;
        const struct {
            double limit;
            double factor;
            const char* unit;
        } units[] = {{10, 1, "千元"}, {100000, 10, "万元"}, {100000000, 100000, "亿元"}, {1e300, 100000000, "千亿元"}};
        for (const auto& unit : units)
            if (amount < unit.limit) {
                m_amountFactor = unit.factor;
                SetDlgItemText(IDC_FUTURE_AMOUNT_UNIT, unit.unit);
                break;
            }
    } else {
        m_amountFactor = 1;
    }
    for (int i = 0; i < kRows; ++i) {
        const Row row = Row(i);
        SetEdit(kFutureValueIds[i], RawToEdit(row, RowValue(m_shown, row)));
        SetEdit(kFuturePercentIds[i], PercentText(RowValue(m_shown, row), PreviousOf(m_previous, row)));
    }
    m_bDisplaying = false;
}

// One edit's change rewrites its partner once: the partner's own change
// finds the guard set and writes nothing.
void CFutureDlg::OnEditChange(UINT id)
{
    m_bChanged = true;
    if (m_bDisplaying || m_nGuard != -1)
        return;
    m_nGuard = int(id);
    LinkPartner(id);
    m_nGuard = -1;
}

void CFutureDlg::LinkPartner(UINT id)
{
    for (int i = 0; i < kRows; ++i) {
        const Row row = Row(i);
        const double previous = PreviousOf(m_previous, row);
        std::string text;
        GetDlgItemText(id, text);
        if (id == kFutureValueIds[i]) {
            SetEdit(kFuturePercentIds[i], PercentText(EditToRaw(row, text), previous));
            return;
        }
        if (id == kFuturePercentIds[i]) {
            const double raw = std::round((std::atof(text.c_str()) * 0.01 + 1) * previous);
            SetEdit(kFutureValueIds[i], RawToEdit(row, raw));
            return;
        }
    }
}

BOOL CFutureDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == UDN_DELTAPOS)
        for (int i = 0; i < kRows; ++i)
            if (header->idFrom == kFutureSpinIds[i]) {
                SpinRow(Row(i), reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
                if (pResult)
                    *pResult = 1;
                return TRUE;
            }
    return CQuorBaseDialog::OnNotify(wParam, lParam, pResult);
}

// The percentage moves by 0.1 and keeps the decimals it was written with.
void CFutureDlg::SpinRow(Row row, int delta)
{
    std::string text;
    GetDlgItemText(kFuturePercentIds[row], text);
    const size_t dot = text.find('.');
    const int decimals = int(dot == std::string::npos ? text.size() : text.size() - dot - 1);
    const double value = std::atof(text.c_str()) + (delta >= 1 ? 0.1 : -0.1);
    SetEdit(kFuturePercentIds[row], kx::Format("%.*f", decimals, value));
    m_bChanged = true;
}

int CFutureDlg::NearestIndex() const
{
    const int n = m_pSeries ? m_pSeries->Count() : 0;
    int best = -1;
    int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < n; ++i) {
        const int64_t distance = std::llabs(int64_t(m_pSeries->Records()[i].date) - m_currentDate);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void CFutureDlg::OnPreviousDay()
{
    if (!m_pSeries)
        return;
    int i = NearestIndex();
    if (i >= 2) {
        --i;
    } else {
        if (CWnd* previous = GetDlgItem(IDC_FUTURE_PREVIOUS))
            previous->EnableWindow(FALSE);
        i = 0;
    }
    m_shown = m_previous;
    if (i != 0)
        m_previous = m_pSeries->Records()[i - 1];
    m_currentDate = m_shown.date;
    Display();
}

void CFutureDlg::OnNextDay()
{
    if (!m_pSeries)
        return;
    const int i = NearestIndex();
    if (i != -1)
        if (CWnd* previous = GetDlgItem(IDC_FUTURE_PREVIOUS))
            previous->EnableWindow(TRUE);
    m_previous = m_shown;
    if (i + 1 >= m_pSeries->Count()) {
        m_shown.open = m_shown.high = m_shown.low = m_shown.close;
        m_shown.date = NextKLineDate(m_pSeries->Period(), m_shown.date, m_pSeries->Code().marketType);
    } else {
        m_shown = m_pSeries->Records()[i + 1];
    }
    m_currentDate = m_shown.date;
    Display();
    ApplyShownBar();
}

void CFutureDlg::ReadEdits()
{
    int32_t* prices[] = {&m_shown.open, &m_shown.close, &m_shown.high, &m_shown.low};
    for (int i = 0; i < kRows; ++i) {
        std::string text;
        GetDlgItemText(kFutureValueIds[i], text);
        const double raw = EditToRaw(Row(i), text);
        if (i <= kLow)
            *prices[i] = int32_t(raw);
        else if (i == kVolume)
            m_shown.volume = uint32_t(std::max(raw, 0.0));
        else
            m_shown.amount = int32_t(raw);
    }
}

void CFutureDlg::ApplyShownBar()
{
    if (!m_pSeries)
        return;
    if (m_hWnd)
        ReadEdits();
    m_pSeries->SetFutureBar(m_shown);
    m_bChanged = false;
}

void CFutureDlg::OnApply()
{
    if (m_bChanged)
        ApplyShownBar();
}

void CFutureDlg::OnOK()
{
    if (m_bChanged)
        ApplyShownBar();
    CQuorBaseDialog::OnOK();
}
