/*
 * Builds the popup menu from runs of consecutive line keys and turns a chosen command back into
 * its key. Both directions rest on the same key constants, so a changed key moves the menu item
 * and the check in TrendFundLineKeyOf together.
 */
#include "TrendFundMenu.h"

#include <kxplat/Menu.h>
#include <kxplat/Resources.h>

#include <string>
#include <vector>

namespace trendfundmenu {

constexpr int16_t kFundBidKey = 2;
constexpr int16_t kFundAskKey = 7;
constexpr int16_t kBasketBidKey = 12;
constexpr int16_t kBasketAskKey = 17;
constexpr int16_t kIopvKey = 26;
constexpr int16_t kLevelCount = 5;
constexpr const char* kLevelNames[kLevelCount] = {"一", "二", "三", "四", "五"};

// The IOPV item, for example, gets command 31960 + 26 = 31986.
KxMenuItem LineItem(int16_t key, std::string text)
{
    return KxMenuItem{kTrendFundLineCommandBase + UINT(key), std::move(text), MF_STRING, {}};
}

// Five price levels from the first key: "买盘价一" to "买盘价五".
KxMenuItem LevelsMenu(const char* title, const char* side, int16_t firstKey)
{
    std::vector<KxMenuItem> items;
    for (int16_t level = 0; level < kLevelCount; ++level)
        items.push_back(LineItem(int16_t(firstKey + level), std::string(side) + kLevelNames[level]));
    return KxMenuItem{0, title, MF_POPUP, std::move(items)};
}

KxResourceTable MakeFundLineMenu()
{
    std::vector<KxMenuItem> items = {
        KxMenuItem{kTrendReturnCommand, "返回\tESC", MF_STRING, {}},
        LevelsMenu("股份买盘价走势", "买盘价", kBasketBidKey),
        LevelsMenu("股份卖盘价走势", "卖盘价", kBasketAskKey),
        LevelsMenu("ETF 买盘价走势", "买盘价", kFundBidKey),
        LevelsMenu("ETF 卖盘价走势", "卖盘价", kFundAskKey),
        KxMenuItem{0, "IOPV", MF_POPUP, {LineItem(kIopvKey, "IOPV曲线")}},
    };
    KxResourceTable table;
    table.module = "Quillon";
    table.menus = {KxMenuResource{kTrendFundLineMenu, {KxMenuItem{0, "__GENERAL_MENU__", MF_POPUP, std::move(items)}}}};
    return table;
}

}  // namespace trendfundmenu

void RegisterTrendFundLineMenu()
{
    // Static, so the table whose address is registered lives until the process ends; the second
    // static makes the call run once, whatever it returns.
    static const KxResourceTable table = trendfundmenu::MakeFundLineMenu();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

int16_t TrendFundLineKeyOf(UINT command)
{
    using namespace trendfundmenu;
    // Signed arithmetic lets a command below the base give a negative key, which is refused: 30219
    // gives -1741.
    const auto key = int32_t(command) - int32_t(kTrendFundLineCommandBase);
    // The four runs of five keys adjoin, 2 to 21, so one range covers them.
    const bool level = key >= kFundBidKey && key < kBasketAskKey + kLevelCount;
    return level || key == kIopvKey ? int16_t(key) : int16_t(-1);
}
