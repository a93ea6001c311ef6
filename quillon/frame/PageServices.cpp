#include "PageServices.h"

#include <QuorControls.h>

#include <kxplat/Input.h>
#include <kxplat/Window.h>

#include <array>

namespace {

constexpr std::array<uint16_t, 8> kQuickMarkets{0x1101, 0x1102, 0x1201, 0x1202, 0x1103, 0x1203, 0x1208, 0x1206};
constexpr std::array<uint16_t, 9> kRankMarkets{0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                               0x1203, 0x1104, 0x1204, 0x1206};

// The market of the digit of a two-digit number 8x (or the first digit of 1-9); 0 for none.
int16_t QuickMarketOfDigit(int digit)
{
    static constexpr int kDigits[] = {1, 2, 3, 4, 5, 6, 7, 9};
    for (size_t i = 0; i < std::size(kDigits); ++i)
        if (kDigits[i] == digit)
            return static_cast<int16_t>(kQuickMarkets[i]);
    return 0;
}

// The slot's answer, or the empty answer while the slot is empty.
template <class Result, class Slot, class... Args>
Result Ask(const Slot& slot, Result empty, Args&&... args)
{
    return slot ? slot(std::forward<Args>(args)...) : empty;
}

}  // namespace

PageFrameServices& CurrentPageFrameServices()
{
    static PageFrameServices services;
    return services;
}

PageViewSeams& CurrentPageViewSeams()
{
    static PageViewSeams seams;
    return seams;
}

CPageFrame* OpenPageByType(int32_t pageType, BOOL activate, const void* chosenObject, int, int)
{
    return Ask<CPageFrame*>(CurrentPageFrameServices().openPageByType, nullptr, pageType, activate, chosenObject);
}

CPageFrame* OpenSavedPage(const std::string& name, int activate)
{
    return Ask<CPageFrame*>(CurrentPageFrameServices().openSavedPage, nullptr, name, activate);
}

CPageFrame* NewPage(std::string* outName) { return Ask<CPageFrame*>(CurrentPageFrameServices().newPage, nullptr, outName); }

int ActivateInfoBrowsePage() { return Ask<int>(CurrentPageFrameServices().activateInfoBrowsePage, 0); }

int ResolveMarketType(int marketType)
{
    return Ask<int>(CurrentPageFrameServices().resolveMarketType, 0, marketType);
}

int GetMarketMenuId(int baseId, int marketType)
{
    return Ask<int>(CurrentPageFrameServices().marketMenuId, baseId, baseId, marketType);
}

int RunChartIntervalStatistics(CWnd* page, CKxBase* sender)
{
    return Ask<int>(CurrentPageFrameServices().runChartIntervalStatistics, 0, page, sender);
}

int GetQuickPageItem(QuickPageItem* out, int number)
{
    if (!out)
        return 0;
    const auto set = [out](int32_t kind, int32_t value, int marketType) {
        *out = QuickPageItem{kind, value, static_cast<int16_t>(marketType)};
        return 1;
    };
    if (number >= 1 && number <= 9)
        if (const int16_t market = QuickMarketOfDigit(number))
            return set(130, 0x8100, market);
    if (number == 31)
        return set(272, 0x140, 0x120E);
    if (number == 60)
        return set(272, 0x140, 0x1141);
    if (number >= 61 && number <= 69)
        return set(272, 0x140, kRankMarkets[size_t(number - 61)]);
    if (number >= 71 && number <= 76)
        return set(80, number + 28443, 28513);
    if (number == 80)
        return set(272, 0x14A, 0x1141);
    if (number >= 81 && number <= 89)
        if (const int16_t market = QuickMarketOfDigit(number - 80))
            return set(272, 0x14A, market);
    if ((number >= 8000 && number <= 8699) || (number >= 8900 && number <= 8999)) {
        QuickPageItem rank;
        if (!GetQuickPageItem(&rank, number / 100))
            return 0;
        return set(272, (number % 100) * (1 << 24) + 0x14A, rank.marketType);
    }
    return 0;
}

BOOL TrackKitPopupMenu(const KitPopupMenu& popup)
{
    return popup.window ? TrackPopupMenu(popup.menu, popup.flags, popup.x, popup.y, 0, popup.window->m_hWnd, nullptr)
                        : FALSE;
}

int ShowViewContextMenu(CWnd* view, UINT menuId)
{
    if (!view || !menuId)
        return 0;
    CQuorMenu menu;
    if (!menu.LoadMenu(menuId))
        return 0;
    CQuorMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return 0;
    view->SendMessage(WM_COMMAND, 26151, reinterpret_cast<LPARAM>(popup));
    POINT at{};
    GetCursorPos(&at);
    return TrackKitPopupMenu({view, popup->m_hMenu, at.x, at.y, 2049}) ? 1 : 0;
}
