// The library's own resources: dialog templates, pictures and strings under
// the ids its dialogs use. Lookups made inside a CommletResourceScope find
// these before another module's resources of the same id.
#pragma once

#include <kxplat/Resources.h>

namespace commlet {

// Dialog templates.
enum : UINT {
    kIdDialogDataCenter = 102,
    kIdDialogHangUp = 129,
    kIdDialogProxyEntry = 130,
    kIdDialogServerEntry = 137,
    kIdDialogServerEntryFull = 138,
    kIdDialogDialParams = 1000,
    kIdDialogDialProgress = 1050,
    kIdDialogCommStatus = 11000,
    kIdDialogSpeedTest = 11012,
    kIdPageQuote = 11001,
    kIdPageSetting = 11002,
    kIdPageInformation = 11003,
    kIdPageFutures = 11004,
    kIdPageForex = 11005,
    kIdPageHongKong = 11006,
    kIdPageForeign = 11008,
    kIdDialogSrvTest = 11016,
    kIdPageTrade = 11019,
    kIdDialogProxyList = 11020,
    kIdDialogExpressCheck = 11024,
    kIdDialogLogin = 11029,
};

// Pictures: the row marker strip (16 x 16 images, white transparent), the
// page pictures of the setup sheet (32 x 32, magenta transparent) and the
// icons of the dial-up dialogs.
enum : UINT {
    kIdBitmapRowMarker = 11003,
    kIdBitmapLoginBackground = 11030,
    kIdBitmapUserInfoQuote = 11101,  // USERINFO_1_0 ... USERINFO_1_5
    kIdBitmapUserInfoTrade = 11107,  // USERINFO_1_7
    kIdBitmapUserInfoSetting = 11108,  // USERINFO_2
    kIdIconDialFrame0 = 100,  // 100-103: the dialling animation
    kIdIconDial = 104,
};

// Strings of the dial progress.
enum : UINT {
    kIdStringInitialising = 120,
    kIdStringDialling = 122,
    kIdStringCheckingLogin = 123,
    kIdStringNetworkLogin = 124,
    kIdStringDisconnecting = 127,
};

const KxResourceTable& CommletResources();

// Registers the table (once) and puts it first on this thread while it lives.
class CommletResourceScope {
public:
    CommletResourceScope();

private:
    KxResourceScope m_scope;
};

} // namespace commlet
