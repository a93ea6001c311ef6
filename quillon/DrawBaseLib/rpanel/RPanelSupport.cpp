/*
 * Holds what the right-hand tables share: a few process-wide values, settings lookups, a device
 * context with a font selected, and the reading of answers. A notification first becomes a packet
 * through CompleteAnswer; WalkQuoteEntries can then split a quote list into entries. The last two
 * functions compare an answer's day with the one shown by the split view's trend chart.
 */
#include "RPanelSupport.h"

#include <CutStockTrend.h>
#include <KxView.h>
#include <PublicData.h>

#include <commlet/Commlet.h>
#include <kxplat/Dc.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <vector>

namespace rpanelsupport {

HWND g_mainDataWindow{};
int32_t g_hkDelayValue = 0;
int32_t g_historyReferencePrice = 0;
int32_t g_metalsReferencePrice = -1;

constexpr size_t kQuoteCountOffset = 16;
constexpr size_t kFirstQuoteEntry = 20;
constexpr size_t kQuoteEntryHead = 32;

}  // namespace rpanelsupport

HWND GetMainDataWindow() { return rpanelsupport::g_mainDataWindow; }
void SetMainDataWindow(HWND window) { rpanelsupport::g_mainDataWindow = window; }
int32_t GetHKDelayValue() { return rpanelsupport::g_hkDelayValue; }
void SetHKDelayValue(int32_t value) { rpanelsupport::g_hkDelayValue = value; }
int32_t GetHistoryReferencePrice() { return rpanelsupport::g_historyReferencePrice; }
void SetHistoryReferencePrice(int32_t price) { rpanelsupport::g_historyReferencePrice = price; }
int32_t GetMetalsReferencePrice() { return rpanelsupport::g_metalsReferencePrice; }
void SetMetalsReferencePrice(int32_t price) { rpanelsupport::g_metalsReferencePrice = price; }

const COLORREF* SettingColor(int id)
{
    ColorItem* item = GetPublicData()->ColorMember(id);
    return item ? &item->m_color : nullptr;
}

FontItem* SettingFont(int id)
{
    return GetPublicData()->FontMember(id);
}

CFont* FontOf(const FontItem* item)
{
    return item ? item->m_font.get() : nullptr;
}

TableDC::TableDC(CKxView* view, const FontItem* font)
    : m_dc(std::make_unique<CClientDC>(view ? view->GetWnd() : nullptr))
{
    if (CFont* selected = FontOf(font))
        m_oldFont = m_dc->SelectObject(selected);
}

TableDC::~TableDC()
{
    // Runs before m_dc is destroyed, so the old font returns while the context still exists.
    // Without a font nothing was selected and m_oldFont is empty.
    if (m_oldFont)
        m_dc->SelectObject(m_oldFont);
}

AnswerPacket CompleteAnswer(const CommNotify* notify)
{
    // An unfinished or failed request yields a packet of length 0, so callers need no separate
    // error path.
    if (!notify || notify->event != kEventComplete || !notify->data)
        return AnswerPacket(nullptr, 0);
    return AnswerPacket(notify->data, notify->currentLength);
}

// Works in two passes: all entries are measured and checked first, then visited, so a truncated
// packet returns false before visit has run once. A visitor that stops early still gives true.
bool WalkQuoteEntries(const AnswerPacket& packet, const std::function<bool(const QuoteEntry&)>& visit,
                      EntryCount width)
{
    int64_t count = 0;
    if (width == EntryCount::k16Bit) {
        uint16_t narrow = 0;
        if (!packet.Read(rpanelsupport::kQuoteCountOffset, narrow))
            return false;
        count = narrow;
    } else {
        int32_t wide = 0;
        if (!packet.Read(rpanelsupport::kQuoteCountOffset, wide) || wide < 0)
            return false;
        count = wide;
    }
    size_t at = rpanelsupport::kFirstQuoteEntry;
    std::vector<QuoteEntry> entries;
    for (int64_t i = 0; i < count; ++i) {
        StockCode code{};
        if (!packet.Read(at, code))
            return false;
        // The body length depends on the code, so entries have no fixed stride. With 112-byte
        // bodies they start at 20, 164 and 308. A negative length is raised to 0 because it would
        // turn into a huge size_t.
        const size_t body = size_t(std::max(0, GetRealTimeDataLength(&code, 0)));
        if (!packet.Fits(at, rpanelsupport::kQuoteEntryHead + body))
            return false;
        entries.push_back({code, at, body});
        at += rpanelsupport::kQuoteEntryHead + body;
    }
    for (const QuoteEntry& entry : entries)
        if (!visit(entry))
            break;
    return true;
}

bool GetSplitTrendDay(CKxView* view, int32_t& day)
{
    CKxView* split = view ? view->GetSplitViewParent() : nullptr;
    // The cast doubles as the test that the split view's main object is a trend chart; when it
    // fails, day stays untouched.
    const auto* trend = split ? dynamic_cast<const CCutStockTrend*>(split->GetMainObject()) : nullptr;
    if (!trend)
        return false;
    day = trend->GetShownDay();
    return true;
}

// False also when there is no trend chart to compare with, so only a known, different day counts
// as other.
bool IsOtherHistoryDay(CKxView* view, uint32_t day)
{
    int32_t shown = 0;
    return GetSplitTrendDay(view, shown) && uint32_t(shown) != day;
}
