#include "DlgKLineMaintain.h"

#include <CutTechAnalysis.h>
#include <KxView.h>
#include <OverlayStock.h>

#include <LocalDataFiles.h>
#include <RegisteredMessages.h>
#include <TradingSessions.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CDlgKLineMaintain, CQuorBaseDialog)

namespace klinemaintain {

constexpr char kCaption[] = "K线数据维护";
constexpr int16_t kDailyFile = 1;

// One labelled field of the window, top to bottom.
struct Field {
    UINT id;
    const char* label;
};
constexpr Field kFields[] = {
    {CDlgKLineMaintain::kDateId, "日期"},     {CDlgKLineMaintain::kOpenId, "开盘价"},
    {CDlgKLineMaintain::kHighId, "最高价"},   {CDlgKLineMaintain::kLowId, "最低价"},
    {CDlgKLineMaintain::kCloseId, "收盘价"},  {CDlgKLineMaintain::kVolumeId, "成交量"},
    {CDlgKLineMaintain::kAmountId, "成交额"},
};

KxDialogResource MaintainTemplate()
{
    KxDialogResource d;
    d.id = CDlgKLineMaintain::kTemplate;
    d.caption = kCaption;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "宋体";
    d.cx = 150;
    d.cy = 150;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    int y = 8;
    UINT labelId = 1100;
    for (const Field& field : kFields) {
        d.items.push_back({"Static", labelId++, field.label, 8, y + 2, 40, 10, child | SS_LEFT, 0});
        const DWORD style = field.id == CDlgKLineMaintain::kDateId ? child | SS_LEFT
                                                                   : child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        d.items.push_back({field.id == CDlgKLineMaintain::kDateId ? "Static" : "Edit", field.id, "", 52, y, 90, 12,
                           style, 0});
        y += 16;
    }
    d.items.push_back({"Button", CDlgKLineMaintain::kApplyId, "修改", 36, y + 6, 50, 14,
                       child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0});
    d.items.push_back({"Button", IDCANCEL, "关闭", 92, y + 6, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0});
    return d;
}

void RegisterResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {MaintainTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

// The main stock's bar under the cursor as drawn, and the same day's bar as
// the server sent it (the drawn one may be adjusted for ex-rights); null
// without a cursor bar.
struct CursorBars {
    DayRecord* shown = nullptr;
    DayRecord* unadjusted = nullptr;
};
CursorBars CursorBarsOf(CCutTechAnalysis& cut)
{
    const int32_t index = cut.GetCursorIndex();
    OverlayStock* main = cut.Stocks().empty() ? nullptr : cut.Stocks().front().get();
    if (!main || !main->records || index < 0 || index >= main->count)
        return {};
    CursorBars bars{&main->records[index], &main->records[index]};
    if (main->backup)
        for (int32_t i = 0; i < main->backupCount; ++i)
            if (main->backup[i].date == bars.shown->date)
                bars.unadjusted = &main->backup[i];
    return bars;
}

// The values the window edits; the chart keeps its own marks on a bar.
bool SameValues(const DayRecord& a, const DayRecord& b)
{
    return a.open == b.open && a.high == b.high && a.low == b.low && a.close == b.close && a.volume == b.volume &&
           a.amount == b.amount;
}

void CopyValues(const DayRecord& from, DayRecord& to)
{
    to.open = from.open;
    to.high = from.high;
    to.low = from.low;
    to.close = from.close;
    to.volume = from.volume;
    to.amount = from.amount;
}

std::string PriceText(int32_t price, int unit, int decimals)
{
    return kx::Format("%.*f", decimals, double(price) / unit);
}

// A whole field as a number; false for an empty or partly numeric text.
bool ParseNumber(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    while (end && *end == ' ')
        ++end;
    return end != begin && end && *end == '\0' && errno == 0 && std::isfinite(value);
}

}  // namespace klinemaintain

bool PutDayRecord(std::string& fileBytes, const DayRecord& bar)
{
    constexpr size_t kSize = sizeof(DayRecord);
    if (fileBytes.size() % kSize != 0)
        return false;
    const size_t count = fileBytes.size() / kSize;
    size_t at = 0;
    while (at < count) {
        DayRecord stored{};
        std::memcpy(&stored, fileBytes.data() + at * kSize, kSize);
        if (stored.date == bar.date) {
            klinemaintain::CopyValues(bar, stored);
            std::memcpy(fileBytes.data() + at * kSize, &stored, kSize);
            return true;
        }
        if (stored.date > bar.date)
            break;
        ++at;
    }
    // The chart's marks and note list live only in memory.
    DayRecord added = bar;
    added.flags = 0;
    added.reserved34 = 0;
    added.reserved36 = 0;
    fileBytes.insert(at * kSize, reinterpret_cast<const char*>(&added), kSize);
    return true;
}

BEGIN_MESSAGE_MAP(CDlgKLineMaintain, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgKLineMaintain::OnCompileData)
    ON_COMMAND(CDlgKLineMaintain::kApplyId, &CDlgKLineMaintain::OnApply)
END_MESSAGE_MAP()

CDlgKLineMaintain::CDlgKLineMaintain(const std::string& text, CKxView* owner, CCutTechAnalysis* cut)
    : CQuorBaseDialog(kTemplate, owner ? owner->GetWnd() : nullptr),
      m_text(text),
      m_ownerView(owner && owner->GetWnd() ? owner->GetWnd()->GetSafeHwnd() : HWND{}),
      m_cut(cut)
{
    klinemaintain::RegisterResources();
}

CDlgKLineMaintain* CDlgKLineMaintain::Open(const std::string& text, CKxView* owner, CCutTechAnalysis* cut)
{
    auto dialog = std::make_unique<CDlgKLineMaintain>(text, owner, cut);
    if (!dialog->Create(kTemplate, owner ? owner->GetWnd() : nullptr))
        return nullptr;
    // From here the window owns itself.
    dialog->m_self = dialog.get();
    dialog->m_ppOwnerRef = &dialog->m_self;
    dialog->ShowWindow(SW_SHOW);
    return dialog.release();
}

BOOL CDlgKLineMaintain::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText((m_text.empty() ? std::string(klinemaintain::kCaption)
                                  : std::string(klinemaintain::kCaption) + " - " + m_text)
                      .c_str());
    ShowCursorBar(m_cut);
    return TRUE;
}

LRESULT CDlgKLineMaintain::OnCompileData(WPARAM, LPARAM lParam)
{
    auto* cut = reinterpret_cast<CCutTechAnalysis*>(lParam);
    if (cut && cut == LiveCut())
        ShowCursorBar(cut);
    return 0;
}

bool CDlgKLineMaintain::ShowCursorBar(CCutTechAnalysis* cut)
{
    const DayRecord* bar = cut ? klinemaintain::CursorBarsOf(*cut).unadjusted : nullptr;
    m_hasBar = bar != nullptr;
    if (bar) {
        m_bar = *bar;
        const StockCodeInfo* stock = cut->GetStock();
        m_code = stock ? stock->code : StockCode{};
        m_priceUnit = std::max(GetStockPriceUnit(&m_code), 1);
        m_decimals = stock ? std::max(GetStockDecimals(stock), 0) : 2;
        m_daily = cut->GetPeriod().code == kPeriodDay;
    }
    FillFields();
    if (CWnd* apply = GetDlgItem(kApplyId))
        apply->EnableWindow(m_hasBar);
    return m_hasBar;
}

void CDlgKLineMaintain::FillFields()
{
    if (!GetSafeHwnd())
        return;
    if (!m_hasBar) {
        for (const klinemaintain::Field& field : klinemaintain::kFields)
            SetDlgItemText(int(field.id), "");
        return;
    }
    using klinemaintain::PriceText;
    SetDlgItemText(kDateId, std::to_string(m_bar.date).c_str());
    SetDlgItemText(kOpenId, PriceText(m_bar.open, m_priceUnit, m_decimals).c_str());
    SetDlgItemText(kHighId, PriceText(m_bar.high, m_priceUnit, m_decimals).c_str());
    SetDlgItemText(kLowId, PriceText(m_bar.low, m_priceUnit, m_decimals).c_str());
    SetDlgItemText(kCloseId, PriceText(m_bar.close, m_priceUnit, m_decimals).c_str());
    SetDlgItemText(kVolumeId, std::to_string(m_bar.volume).c_str());
    SetDlgItemText(kAmountId, std::to_string(m_bar.amount).c_str());
}

bool CDlgKLineMaintain::ReadFields(DayRecord& bar) const
{
    const auto read = [this](UINT id, double& value) {
        std::string text;
        GetDlgItemText(int(id), text);
        return klinemaintain::ParseNumber(text, value) && value >= 0;
    };
    double open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
    if (!read(kOpenId, open) || !read(kHighId, high) || !read(kLowId, low) || !read(kCloseId, close) ||
        !read(kVolumeId, volume) || !read(kAmountId, amount))
        return false;
    const auto price = [this](double value) { return int32_t(std::llround(value * m_priceUnit)); };
    constexpr double kMaxPrice = 2147483647.0;
    if (std::max({open, high, low, close}) * m_priceUnit > kMaxPrice || volume > 4294967295.0 || amount > kMaxPrice)
        return false;
    bar.open = price(open);
    bar.high = price(high);
    bar.low = price(low);
    bar.close = price(close);
    bar.volume = uint32_t(std::llround(volume));
    bar.amount = int32_t(std::llround(amount));
    return bar.low <= std::min(bar.open, bar.close) && bar.high >= std::max(bar.open, bar.close);
}

CCutTechAnalysis* CDlgKLineMaintain::LiveCut() const
{
    if (!m_ownerView || !::IsWindow(m_ownerView))
        return nullptr;
    auto* view = dynamic_cast<CKxView*>(CWnd::FromHandle(m_ownerView));
    CCutBase* own = view ? view->GetOwnCut(kCutTechAnalysis) : nullptr;
    return own && own == static_cast<CCutBase*>(m_cut) ? m_cut : nullptr;
}

bool CDlgKLineMaintain::StoreDailyBar(const DayRecord& bar) const
{
    const std::string path = GetLocalDataPath(&m_code, kDayKLine, 0, {}, &klinemaintain::kDailyFile);
    if (path.empty())
        return false;
    std::string bytes;
    if (kx::FileExists(path) && !kx::ReadWholeFile(path, bytes))
        return false;
    return PutDayRecord(bytes, bar) && WriteLocalDataFile(path, bytes.data(), bytes.size());
}

bool CDlgKLineMaintain::ApplyEdit()
{
    DayRecord edited = m_bar;
    if (!m_hasBar || !ReadFields(edited)) {
        ::MessageBox(m_hWnd, "数据错误：请输入有效的数值，最高价不低于开盘价和收盘价，最低价不高于它们。", "提示",
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    if (m_daily && !StoreDailyBar(edited)) {
        ::MessageBox(m_hWnd, "本地数据文件不能写入。", "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    // The chart shows the corrected bar at once when it still has that day
    // under the cursor; an adjusted bar follows at the next adjustment.
    if (CCutTechAnalysis* cut = LiveCut())
        if (const klinemaintain::CursorBars bars = klinemaintain::CursorBarsOf(*cut);
            bars.unadjusted && bars.unadjusted->date == edited.date) {
            if (klinemaintain::SameValues(*bars.shown, *bars.unadjusted))
                klinemaintain::CopyValues(edited, *bars.shown);
            klinemaintain::CopyValues(edited, *bars.unadjusted);
            if (auto* view = dynamic_cast<CKxView*>(CWnd::FromHandle(m_ownerView)))
                view->RedrawObject(nullptr);
        }
    m_bar = edited;
    return true;
}

void CDlgKLineMaintain::OnApply() { ApplyEdit(); }
