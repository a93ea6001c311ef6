// Pages by name: system pages by their type, user pages from the page
// registry and their page files; new, save, save as and close.
#include "PageOpening.h"
#include "ChartToolWiring.h"

#include "DlgNewPage.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "TabManagerWnd.h"

#include <ServerSession.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <TableBaseWndDetail.h>
#include <RunLog.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <KxView.h>
#include <ViewCutPage.h>
#include <ViewInfo.h>

namespace {

constexpr char kInfoBrowsePage[] = "资料浏览";
constexpr char kFallbackPage[] = "动态显示牌";
constexpr UINT kSelectReportMarket = 26203;
constexpr int kStockPageOpenType = 2;
constexpr int kMarketMenuOffset = 10000;
constexpr char kOverwritePrompt[] = "页面\" %s \"已经存在，是否覆盖？";
constexpr char kUnknownError[] = "未知错误！";

// Requests stay off while a page is built from its template.
class RequestsOff {
public:
    RequestsOff() { EnableRequests(false); }
    ~RequestsOff() { EnableRequests(true); }
    RequestsOff(const RequestsOff&) = delete;
    RequestsOff& operator=(const RequestsOff&) = delete;
};

// The window tabs keep still while a page dialog is open.
class WindowTabsHeld {
public:
    WindowTabsHeld() { SetTableWndActive(); }
    ~WindowTabsHeld() { ClearTableWndActive(); }
    WindowTabsHeld(const WindowTabsHeld&) = delete;
    WindowTabsHeld& operator=(const WindowTabsHeld&) = delete;
};

bool RunPageDialog(int mode, const std::string& title, PageInfo& page)
{
    WindowTabsHeld held;
    return CurrentPageDialogRunner()(mode, title, page);
}

CKxDoc* PageDocument(CKxChildFrame* frame)
{
    if (!frame)
        return nullptr;
    if (auto* view = DYNAMIC_DOWNCAST(CView, frame->GetMainView()))
        return DYNAMIC_DOWNCAST(CKxDoc, view->GetDocument());
    CView* active = frame->GetActiveView();
    return active ? DYNAMIC_DOWNCAST(CKxDoc, active->GetDocument()) : nullptr;
}

bool ConfirmOverwrite(const PageInfo& page)
{
    if (!GetPageSettingFile().PageExists(&page))
        return true;
    return AfxMessageBox(kx::Format(kOverwritePrompt, page.name.c_str()).c_str(), MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// Closes a page through its document (mode 4); "未知错误！" without one.
void ClosePageDocument(CKxChildFrame* frame, const PageInfo& page)
{
    if (CKxDoc* doc = PageDocument(frame))
        doc->SavePage(&page, CKxDoc::kSaveAndClose);
    else
        AfxMessageBox(kUnknownError);
}

void SendSelectReportMarket(CKxChildFrame* frame)
{
    UINT command = kSelectReportMarket;
    frame->OpenMultiChartCommand(&command, 0, nullptr, nullptr);
}

}  // namespace

void SelectStockMarket(CKxChildFrame* frame, const StockCode& stock, int offset)
{
    if (const MarketRecord* market = GetMarketInfo(stock.marketType & MarketType::GroupMask))
        if (const int command = FindSubMarketCommand(market, stock.marketType); command > 0)
            frame->SendMessage(WM_COMMAND, WPARAM(command + offset));
}

CWnd* PageFirstView(CKxChildFrame* frame)
{
    if (!frame)
        return nullptr;
    if (CWnd* main = frame->GetMainView())
        return main;
    return frame->GetActiveView();
}

PageViewSeams DefaultPageViewSeams()
{
    PageViewSeams seams;
    seams.offerDragData = [](CWnd* view, int kind, DragDataRecord* record) {
        auto* base = dynamic_cast<CKxBaseView*>(view);
        return base ? base->HandleDragData(kind, record) : 0;
    };
    seams.updateCaption = [](CWnd* cutPage) {
        if (auto* page = dynamic_cast<CViewCutPage*>(cutPage))
            page->UpdateCaption(0);
    };
    seams.openReportOrDetailPage = [](CWnd* cutPage, const PageItem& item, int pageType, int flag) {
        auto* page = dynamic_cast<CViewCutPage*>(cutPage);
        return page ? page->OpenReportOrDetailPage(&item, pageType, flag) : 0;
    };
    seams.isInSplitter = [](CWnd* view) {
        auto* page = dynamic_cast<CViewCutPage*>(view);
        return page && page->IsInSplitter();
    };
    seams.openUrl = [](CWnd* infoView, const std::string& url, bool addressBar) {
        if (auto* page = dynamic_cast<CViewInfo*>(infoView))
            page->OpenUrl(url, addressBar ? 1 : 0);
    };
    return seams;
}

void ConnectPageFrameServices()
{
    CurrentPageViewSeams() = DefaultPageViewSeams();
    PageFrameServices& services = CurrentPageFrameServices();
    services.openPageByType = [](int32_t pageType, BOOL activate, const void* chosenObject) -> CPageFrame* {
        return shellpages::OpenPageByType(pageType, activate, chosenObject);
    };
    services.openSavedPage = [](const std::string& name, int activate) -> CPageFrame* {
        return shellpages::OpenSavedPage(name, activate);
    };
    services.newPage = [](std::string* outName) -> CPageFrame* { return shellpages::NewPage(outName); };
    services.activateInfoBrowsePage = &shellpages::ActivateInfoBrowsePage;
    services.resolveMarketType = &shellpages::ResolveMarketType;
    services.marketMenuId = &shellpages::GetMarketMenuId;
    services.runChartIntervalStatistics = &shellpages::RunChartIntervalStatistics;
}

PageDialogRunner& CurrentPageDialogRunner()
{
    static PageDialogRunner runner = [](int mode, const std::string& title, PageInfo& page) {
        CQuorDlgNewPage dialog(AfxGetMainWnd());
        dialog.m_mode = mode;
        dialog.m_title = title;
        dialog.m_page = page;
        if (dialog.DoModal() != IDOK)
            return false;
        page = dialog.m_page;
        return true;
    };
    return runner;
}

namespace shellpages {

int ActivateInfoBrowsePage()
{
    CKxChildFrame* frame = KxFrame(FindOpenPage(kInfoBrowsePage));
    if (!frame)
        return 0;
    frame->ActivateFrame(-1);
    frame->RefreshPageRequests();
    return 1;
}

}  // namespace shellpages

CKxChildFrame* OpenRegisteredPage(const std::string& name, int activate)
{
    WriteRunLog(FormatErrorReport("Quillon", ".\\KxChildFrame", 8146, kx::Format("打开页面:%s", name.c_str())));
    PageInfo info;
    if (!GetPageSettingFile().GetPageInfo(name, &info))
        return nullptr;
    CKxMultiDocTemplate* tmpl = FindPageTemplate(info.pageType);
    if (!tmpl)
        return nullptr;
    CKxChildFrame* frame;
    {
        RequestsOff off;
        frame = tmpl->OpenPageInfo(&info);
    }
    if (!frame) {
        GetPageSettingFile().DeletePage(&info);
        return nullptr;
    }
    frame->SetPageInfo(&info, 1);
    if (activate)
        frame->RefreshPageRequests();
    return frame;
}

namespace shellpages {

CKxChildFrame* OpenSavedPage(const std::string& name, int activate)
{
    PageInfo info;
    info.name = name;
    if (name.empty() && !RunPageDialog(kPageDialogOpen, "打开页面", info))
        return nullptr;
    if (!GetPageSettingFile().GetPageInfo(info.name, &info))
        return nullptr;
    CKxMultiDocTemplate* tmpl = FindPageTemplate(info.pageType);
    CKxChildFrame* frame = tmpl ? tmpl->OpenPageInfo(&info) : nullptr;
    if (!frame)
        return nullptr;
    frame->SetPageInfo(&info, 1);
    // The page's view read its security from the file: its right panel takes it too.
    frame->ActivateCutView(nullptr, TRUE);
    if (activate)
        frame->RefreshPageRequests();
    if (CTabManagerWnd* tabs = CTabManagerWnd::Current())
        tabs->AddPageTab(info.name, frame);
    return frame;
}

}  // namespace shellpages

namespace shellpages {

CKxChildFrame* NewPage(std::string* outName)
{
    PageInfo info;
    if (!RunPageDialog(kPageDialogNew, "新建页面", info))
        return nullptr;
    CKxMultiDocTemplate* tmpl = FindPageTemplate(info.pageType);
    if (!tmpl || !ConfirmOverwrite(info))
        return nullptr;
    CKxChildFrame* frame = tmpl->OpenPageInfo(&info);
    if (!frame)
        return nullptr;
    frame->SetPageInfo(&info, 1);
    frame->RefreshPageRequests();
    GetPageSettingFile().SavePage(&info, 0);
    if (CTabManagerWnd* tabs = CTabManagerWnd::Current())
        tabs->AddPageTab(info.name, frame);
    if (outName)
        *outName = info.name;
    return frame;
}

bool DeleteSavedPage(const std::string& name)
{
    PageInfo page;
    if (!GetPageSettingFile().GetPageInfo(name, &page) || IsSystemPageName(&page) ||
        (page.group >= 1 && page.group <= 20))
        return false;
    // An open page would write its file again when it closes.
    if (CKxChildFrame* open = KxFrame(FindOpenPage(page.name)))
        ClosePageDocument(open, open->GetPageInfo());
    if (!GetPageSettingFile().DeletePage(&page))
        return false;
    if (const std::string file = GetPageFilePath(page.name); !file.empty())
        kx::DeleteFilePath(file);
    return true;
}

}  // namespace shellpages

CKxChildFrame* CKxChildFrame::OpenPageByName(const std::string& name, const StockCode* stock)
{
    if (name.empty())
        return this;
    PageInfo info;
    CKxChildFrame* opened = nullptr;
    bool fallback = false;
    if (const int32_t type = GetSystemPageType(name)) {
        info.name = name;
        opened = shellpages::OpenPageByType(type, TRUE);
        if (opened == this)
            return this;
        if (opened && type == kPageTypeReport && stock)
            SelectStockMarket(opened, *stock, 0);
        else if (opened)
            SendSelectReportMarket(opened);
        fallback = !opened;
    } else {
        if (!GetPageSettingFile().GetPageInfo(name, &info)) {
            AfxMessageBox(kx::Format(" 抱歉！ \"%s\" 页面不存在或已经损坏,请重新建立。", name.c_str()).c_str(), MB_OK);
            return nullptr;
        }
        CKxMultiDocTemplate* tmpl = FindPageTemplate(info.pageType);
        if (!tmpl)
            return nullptr;
        {
            RequestsOff off;
            opened = tmpl->OpenPageInfo(&info);
        }
        if (!opened) {
            GetPageSettingFile().DeletePage(&info);
            return nullptr;
        }
        if (opened == this)
            return this;
        if (info.openType == kStockPageOpenType && stock)
            SelectStockMarket(opened, *stock, kMarketMenuOffset);
    }
    if (fallback) {
        info.name = kFallbackPage;
        opened = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        if (!opened)
            return nullptr;
        SendSelectReportMarket(opened);
    }
    opened->SetPageInfo(&info, 1);
    auto* first = dynamic_cast<CViewCutPage*>(PageFirstView(opened));
    StockCodeInfo* record = stock && first ? GetStockInfoByCode(stock, true) : nullptr;
    if (record)
        first->ChangeStockAll(kPageShowStock, record, 1);
    else
        opened->RefreshPageRequests();
    return opened;
}

// ---------------------------------------------------------------- market menus
namespace {

constexpr int kMarketMenuBases[] = {24100, 24200, 24300, 24310, 24400, 24410, 24500, 24600, 24610};

int MarketClassOffset(int marketClass)
{
    switch (marketClass) {
    case 0x1000: return 1;
    case 0x2000: return 2;
    case 0x4000:
    case 0x5000:
    case 0x7000: return 3;
    case 0x8000: return 5;
    default: return -1;
    }
}

const StockCodeInfo* CurrentStockOfCutPage(CWnd* cutPage)
{
    auto* view = dynamic_cast<CKxView*>(cutPage);
    return view ? view->GetCurrentStock() : nullptr;
}

}  // namespace

namespace shellpages {

int GetMarketMenuId(int baseId, int marketType)
{
    if (std::find(std::begin(kMarketMenuBases), std::end(kMarketMenuBases), baseId) == std::end(kMarketMenuBases))
        return baseId;
    int marketClass = marketType;
    if (marketType == -1) {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        if (!frame)
            return -1;
        CWnd* cutPage = frame->GetCurrentCutPage();
        if (!cutPage)
            return baseId + 1;
        const StockCodeInfo* stock = CurrentStockOfCutPage(cutPage);
        if (!stock)
            return -1;
        marketClass = stock->code.marketType & MarketType::ClassMask;
    }
    const int offset = MarketClassOffset(marketClass);
    return offset < 0 ? -1 : baseId + offset;
}

}  // namespace shellpages

namespace shellpages {

int ResolveMarketType(int marketType)
{
    if (marketType != -1)
        return marketType;
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    if (!frame)
        return 0;
    CWnd* cutPage = frame->GetCurrentCutPage();
    if (!cutPage)
        return 4096;
    const StockCodeInfo* stock = CurrentStockOfCutPage(cutPage);
    return stock ? stock->code.marketType & MarketType::ClassMask : 0;
}

}  // namespace shellpages

// ---------------------------------------------------------------- page commands
void CKxChildFrame::OnPageCommand(UINT id)
{
    switch (id) {
    case 40502: shellpages::NewPage(nullptr); break;
    case 40504: SaveActivePage(); break;
    case 40505: SaveActivePageAs(); break;
    case 40506: shellpages::OpenSavedPage(std::string(), 1); break;
    case 40507:
        if (CKxChildFrame* active = ActiveKxFrame(nullptr); active && CanClosePage())
            ClosePageDocument(active, active->GetPageInfo());
        break;
    default: OnWindowStyleOrUnitCommand(id); break;
    }
}

void CKxChildFrame::SaveActivePage()
{
    CKxChildFrame* active = ActiveKxFrame(nullptr);
    if (!active || active->GetPageInfo().name.empty())
        return;
    const PageInfo page = active->GetPageInfo();
    GetPageSettingFile().SavePage(&page, 0);
    GetPageSettingFile().PublishPageHotKeys(&page);
    if (CKxDoc* doc = PageDocument(active))
        doc->SavePage(&page, CKxDoc::kSaveUnlessLocked);
    else
        AfxMessageBox(kUnknownError);
}

void CKxChildFrame::SaveActivePageAs()
{
    CKxChildFrame* active = ActiveKxFrame(nullptr);
    if (!active || active->GetPageInfo().name.empty())
        return;
    PageInfo page = active->GetPageInfo();
    if (!RunPageDialog(kPageDialogSaveAs, "页面另保存为...", page))
        return;
    if (kx::EqualsNoCase(page.name, active->GetPageInfo().name)) {
        AfxMessageBox("不能保存和当前相同的页面!", MB_OK);
        return;
    }
    if (!ConfirmOverwrite(page))
        return;
    if (CKxChildFrame* open = KxFrame(FindOpenPage(page.name)); open && open != active)
        ClosePageDocument(open, open->GetPageInfo());
    GetPageSettingFile().SavePage(&page, 0);
    active->SetPageInfo(&page, 1);
    GetPageSettingFile().PublishPageHotKeys(&page);
    if (auto* view = dynamic_cast<CKxView*>(active->GetCurrentCutPage()))
        view->SetViewFlags(kViewLinked, true);
    CKxDoc* doc = PageDocument(active);
    if (!doc) {
        AfxMessageBox(kUnknownError);
        return;
    }
    doc->SavePage(&page, CKxDoc::kSaveAlways);
    doc->SavePage(&page, CKxDoc::kSaveAndClose);
    shellpages::OpenSavedPage(page.name, 1);
}
