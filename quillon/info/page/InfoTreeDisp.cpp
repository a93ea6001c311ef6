#include "InfoTreeDisp.h"

#include <BarServices.h>
#include <InfoAnswer.h>
#include <InfoBrowserServices.h>
#include <InfoPath.h>
#include <PageFrame.h>
#include <NewsTreeCtrl.h>
#include <PageServices.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>

#include "InfoBar.h"

IMPLEMENT_DYNCREATE(CInfoTreeDisp, CViewCutPage)

namespace {

constexpr int32_t kInfoTreeAnswerKind = 101;
constexpr size_t kInfoPathTextBytes = 128;

bool IsColumnIndexAnswer(const CommNotify* notify, uint32_t key)
{
    const uint8_t* answer = CompleteInfoAnswer(notify);
    if (!answer)
        return false;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    return (type == 0x0501 || type == 0x0502) && answer[2] == uint8_t(GetRequestSerial())
           && kx::ReadAt<uint32_t>(answer, 4) == key;
}

CInfoTreeDisp* InfoTreePageOf(CPageFrame* frame)
{
    return frame ? dynamic_cast<CInfoTreeDisp*>(frame->GetCurrentCutPage()) : nullptr;
}

}  // namespace

CDlgKxInfoDataBrowse* CInfoTreeDisp::GetBrowser()
{
    if (!m_pBrowser && GetSafeHwnd())
        new CDlgKxInfoDataBrowse(this, &m_pBrowser, nullptr, CDlgKxInfoDataBrowse::kEmbeddedTemplate);
    if (m_pBrowser && !m_pBrowser->GetSafeHwnd())
        return nullptr;
    PlaceBrowser();
    return m_pBrowser;
}

void CInfoTreeDisp::PlaceBrowser()
{
    if (!m_pBrowser || !m_pBrowser->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_pBrowser->MoveWindow(client);
    m_pBrowser->ShowWindow(SW_SHOW);
}

void CInfoTreeDisp::OnInitialUpdate() { GetBrowser(); }

void CInfoTreeDisp::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    PlaceBrowser();
}

void CInfoTreeDisp::ShowPageMenu(int, int, UINT) {}

LRESULT CInfoTreeDisp::HandlePageData(WPARAM, const CommNotify* notify)
{
    if (!IsColumnIndexAnswer(notify, RequesterKey()))
        return 0;
    InfoIndexList groups;
    if (!OnInfoPathAnswer(kInfoTreeAnswerKind, notify, nullptr, &groups))
        return 0;
    CDlgKxInfoDataBrowse* browser = GetBrowser();
    if (!browser)
        return 0;
    m_dayGroups = std::move(groups);
    InfoListRequest request;
    request.dayGroups = &m_dayGroups;
    const char* pathText = static_cast<const char*>(notify->data) + infoanswer::kPathText;
    const InfoKey key = ParseInfoPath(std::string(pathText, strnlen(pathText, kInfoPathTextBytes)));
    request.pathKey = key.format;
    request.part2 = key.keyName;
    request.part3 = key.vendor;
    request.part4 = key.iniFile;
    request.title = key.keyName;
    browser->ShowItems(request);
    return 1;
}

CDlgKxInfoDataBrowse* ShowInfoTreePage(const InfoListRequest& request)
{
    CPageFrame* frame = OpenPageByType(kInfoTreePageType, TRUE);
    CInfoTreeDisp* page = InfoTreePageOf(frame);
    CDlgKxInfoDataBrowse* browser = page ? page->GetBrowser() : nullptr;
    if (browser)
        browser->ShowItems(request);
    if (frame)
        frame->ActivateFrame(-1);
    return browser;
}

void ConnectInfoTreeServices()
{
    GetBarServices().makeInformationBar = []() -> CDlgToolBarBase* { return new CDialogBarBaseEx; };
    InfoBrowserHooks& browser = GetInfoBrowserHooks();
    browser.activePageFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    NewsTreeHooks& tree = GetNewsTreeHooks();
    tree.currentStock = []() -> const StockCodeInfo* {
        CPageFrame* frame = GetActiveChildFrame(nullptr);
        auto* view = frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr;
        return view ? view->GetCurrentStock() : nullptr;
    };
    tree.openInfoTreePage = []() -> uint32_t {
        ShowInfoTreePage(InfoListRequest{});
        CInfoTreeDisp* page = InfoTreePageOf(GetActiveChildFrame(nullptr));
        return page ? page->RequesterKey() : 0;
    };
}
