#include "TableKeyWiring.h"

#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "PageInfo.h"

#include <GridTableKeys.h>
#include <KxView.h>
#include <ViewCutPage.h>

#include <kxplat/Menu.h>

namespace {

CKxChildFrame* FrameOf(CWnd* wnd) { return dynamic_cast<CKxChildFrame*>(wnd); }

CViewCutPage* CutPageOf(CWnd* frame)
{
    CKxChildFrame* page = FrameOf(frame);
    return page ? dynamic_cast<CViewCutPage*>(page->GetCurrentCutPage()) : nullptr;
}

CKxChildFrame* FrameOfView(CWnd* view)
{
    auto* page = dynamic_cast<CViewCutPage*>(view);
    return page ? KxFrame(page->GetParentChildFrame()) : nullptr;
}

// The page shows the security on its own kind of page, with the table's
// rows to step through; "open" keeps the page's kind as it is.
void ShowStockInFrame(CWnd* frame, const StockCodeInfo* stock, const std::vector<StockCodeInfo*>* list, int openFlag)
{
    CViewCutPage* page = CutPageOf(frame);
    if (!page || !stock)
        return;
    PageItem item = *page->GetPageItem();
    // Shown without its request, and asked once the page is active: the
    // activation gives the right panel the security, so the request carries
    // the panel's too.
    page->ShowStock(stock, MAKELONG(0, openFlag ? 1 : 0), &item, list);
    page->Invalidate();
    if (CKxChildFrame* owner = FrameOf(frame)) {
        owner->ActivateFrame(-1);
        owner->ActivateCutView(page, TRUE);
    }
    page->RequestAll();
}

CWnd* OpenPageFileOf(CWnd* frame, uint16_t marketType, int command)
{
    CKxChildFrame* owner = FrameOf(frame);
    StockCode code{};
    code.marketType = marketType;
    std::string name;
    // A fresh installation registers no page files: the technical page serves
    // then, with no message about the missing page.
    PageInfo info;
    if (!owner || !CViewCutPage::GetPageFileName(&code, command, name) || !GetPageSettingFile().GetPageInfo(name, &info))
        return nullptr;
    return owner->OpenPageByName(name, nullptr);
}

}  // namespace

void ConnectTableKeys()
{
    TableKeyHooks& keys = GetTableKeyHooks();
    keys.openPageByType = [](int pageType, int flag) -> CWnd* { return shellpages::OpenPageByType(pageType, flag); };
    keys.sendKeyToActiveView = [](CWnd* frame, UINT key) {
        if (CViewCutPage* page = CutPageOf(frame))
            page->SendMessage(WM_KEYDOWN, key, 0);
    };
    keys.ownBlockHotKey = [](CWnd* frame) {
        if (CViewCutPage* page = CutPageOf(frame))
            page->OnHotKeyOwnBlock(page);
    };
    keys.showStockInFrame = &ShowStockInFrame;
    keys.openPageFileOf = &OpenPageFileOf;
    keys.hostViewCount = [](CWnd* host) {
        CKxChildFrame* frame = FrameOfView(host);
        return frame ? int(frame->GetPageViews().size()) : 1;
    };
    keys.openStockMenuLinks = [](CWnd*, int command, const std::string& code) { OpenStockMenuLinks(UINT(command), code); };
    keys.showPageMenu = [](CWnd* host, int x, int y, UINT menuId) {
        if (auto* page = dynamic_cast<CViewCutPage*>(host))
            page->ShowPageMenu(x, y, menuId);
    };
    keys.showChartMenu = [](CWnd* host, int x, int y) {
        auto* page = dynamic_cast<CViewCutPage*>(host);
        if (!page)
            return false;
        page->ShowChartMenu(x, y, 0, FALSE);
        return true;
    };
    // The caption the current view shows, as the page menu's "导出" item names it.
    keys.activePageTitle = []() -> std::string {
        std::string title;
        if (CViewCutPage* page = CutPageOf(ActiveKxFrame(nullptr)))
            page->GetCaptionText(title);
        return title;
    };
    keys.trackMenu = [](CMenu& menu, UINT flags, int x, int y, CWnd* owner) {
        return UINT(menu.TrackPopupMenu(flags | TPM_RETURNCMD, x, y, owner));
    };
}
