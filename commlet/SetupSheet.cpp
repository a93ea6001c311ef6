#include "SetupSheet.h"

#include "CommletApp.h"
#include "CommletResources.h"
#include "PropertyPageAddress.h"
#include "PropertyPageSetting.h"
#include "SettingsAccess.h"
#include "TreePropSheet.h"

#include <commlet/Commlet.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Messages.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace commlet {

namespace {

constexpr int32_t kSheetOpenedNotice = 0x4000;
constexpr int32_t kSheetClosedNotice = 0x8000;
constexpr int kPictureSize = 32;
constexpr COLORREF kPictureTransparent = RGB(255, 0, 255);
constexpr int kSheetTreeWidth = 120;
constexpr uint8_t kStartSettings = 7;

struct SheetPageKind {
    UINT templateId;
    int market;
    const char* switchKey;
    UINT picture;
    uint8_t SetupPages::*asked;
    uint8_t startNumber;  // 0: no start byte opens it
};
constexpr std::array<SheetPageKind, 7> kSheetPages{{
    {kIdPageQuote, 1, "行情", kIdBitmapUserInfoQuote, &SetupPages::quote, 1},
    {kIdPageInformation, 3, "资讯", kIdBitmapUserInfoQuote + 1, &SetupPages::information, 2},
    {kIdPageFutures, 2, "期货", kIdBitmapUserInfoQuote + 2, &SetupPages::futures, 3},
    {kIdPageForex, 4, "外汇", kIdBitmapUserInfoQuote + 3, &SetupPages::forex, 4},
    {kIdPageHongKong, 5, "港股", kIdBitmapUserInfoQuote + 4, &SetupPages::hongKong, 5},
    {kIdPageForeign, 6, "外盘", kIdBitmapUserInfoQuote + 5, &SetupPages::foreign, 0},
    {kIdPageTrade, kMarketTrade, "交易", kIdBitmapUserInfoTrade, &SetupPages::trade, 6},
}};

// Tells the trade window that the sheet opened or closed.
void NotifyTradeWindow(const ConnectParams& params, int32_t kind)
{
    CommNotify notice{};
    notice.size = 16;
    notice.handle = params.handleVariable;
    notice.kind = kind;
    notice.callerKey = params.callerKey;
    ::SendMessage(HWND(uint32_t(Site().tradeWindow)), RegisterWindowMessage("QUOR VLM HqjyData"), 0,
                  reinterpret_cast<LPARAM>(&notice));
}

void AddPicture(CImageList& images, UINT picture)
{
    CBitmap bitmap;
    if (bitmap.Attach(KxLoadBitmapResource(picture)))
        images.Add(&bitmap, kPictureTransparent);
}

} // namespace

bool RunSetupSheet(const ConnectParams* params, const std::string& titleSuffix, const SetupPages& pages, CWnd* parent)
{
    CommletResourceScope resources;
    CommletApp().ReadSiteCommon(Site());
    Site().loginWindowState = 0;

    const bool tradeNotice = pages.trade && MarketSwitch("交易", 0) != 0;
    const bool noticeSent = tradeNotice && params && IsWindow(HWND(uint32_t(Site().tradeWindow)));
    if (noticeSent)
        NotifyTradeWindow(*params, kSheetOpenedNotice);
    else if (!tradeNotice)
        Site().tradeWindow = 0;

    const std::string title = titleSuffix.empty() ? "通讯设置" : "通讯设置 [" + titleSuffix + "]";
    CTreePropSheet sheet(title.c_str(), parent);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    CImageList pictures;
    pictures.Create(kPictureSize, kPictureSize, ILC_COLOR | ILC_MASK, 0, 1);

    MarketPages().clear();
    std::vector<std::unique_ptr<CPropertyPage>> owned;
    int startIndex = -1;
    for (const SheetPageKind& kind : kSheetPages) {
        if (!(pages.*kind.asked) || MarketSwitch(kind.switchKey, kind.market == kMarketTrade ? 0 : 1) == 0)
            continue;
        auto page = std::make_unique<CPropertyPageAddress>(kind.templateId, 0);
        MarketPages()[kind.market] = page.get();
        if (kind.startNumber != 0 && kind.startNumber == pages.startPage)
            startIndex = int(owned.size());
        AddPicture(pictures, kind.picture);
        sheet.AddPage(page.get());
        owned.push_back(std::move(page));
    }
    if (pages.startPage == kStartSettings)
        startIndex = int(owned.size());
    owned.push_back(std::make_unique<CPropertyPageSetting>());
    AddPicture(pictures, kIdBitmapUserInfoSetting);
    sheet.AddPage(owned.back().get());

    sheet.ChooseTreeMode(true, true, true);
    if (startIndex >= 0)
        sheet.m_psh.nStartPage = UINT(startIndex);
    sheet.SetTreePaneWidth(kSheetTreeWidth);
    sheet.SetPageImageList(pictures);

    SiteCommonRecord saved = Site();
    const bool ok = sheet.DoModal() == IDOK;
    if (!ok)
        std::memcpy(Site().currentServer, saved.currentServer, sizeof saved.currentServer);
    WriteSite();
    MarketPages().clear();
    if (noticeSent)
        NotifyTradeWindow(*params, kSheetClosedNotice);
    return ok;
}

} // namespace commlet
