// What the quote tables ask of the page frames, the page views and the block
// store: where their requests go, saving a user block after an edit, the
// page keys F1/F2/F9/F10, the export dialog and the split page's zoom.
#include "Wiring.h"

#include <KxChildFrame.h>
#include <PageRequests.h>
#include <PageOpening.h>

#include <GridHost.h>
#include <GridTableKeys.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <StSplitterWnd.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <BlockLists.h>

#include <kxplat/FileDialog.h>
#include <kxplat/WinApp.h>

namespace {

constexpr UINT kStockMenuLinksF9 = 30128;
constexpr UINT kStockMenuLinksF10 = 30129;
constexpr UINT kMinuteTrendCommand = 30223;
// The key with which a linked host view is asked to show a security.
constexpr int kShowFromLinkedTable = 13;

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

bool IsBlockItem(const PageItem& block)
{
    const int32_t source = block.value1 & kSourceMask;
    return (source == kSourceSystemBlock || source == kSourceUserBlock) && !block.GetName().empty();
}

// The block's file is written again with the table's order.
void SaveUserBlock(const PageItem& block, const std::vector<StockCodeInfo*>& stocks)
{
    if (IsBlockItem(block))
        ReplaceBlockMembers(block.GetName(), stocks, "", false);
}

// F1 and F2 show the detail pages of the security on the active page view's
// kind of page; F9 and F10 open its configured stock links.
bool RunPageKey(UINT key, const StockCodeInfo& stock)
{
    CViewCutPage* page = ActiveCutPage();
    if (!page || !page->GetPageItem())
        return false;
    PageItem item = *page->GetPageItem();
    item.code = stock.code;
    switch (key) {
    case VK_F1:
    case VK_F2:
        page->RunDetailKey(key, item);
        break;
    case VK_F9:
    case VK_F10:
        OpenStockMenuLinks(key == VK_F9 ? kStockMenuLinksF9 : kStockMenuLinksF10, stock.code.GetCodeString());
        break;
    default:
        return false;
    }
    return true;
}

std::string AskBlockExportPath(const std::string& proposed)
{
    CFileDialog dialog(FALSE, "txt", proposed.empty() ? nullptr : proposed.c_str(),
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "文本文件(*.txt)|*.txt||", AfxGetMainWnd());
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

// Every splitter above the view that has one pane enlarged shows all again.
void RestoreZoomedUnit(CWnd* host)
{
    for (CWnd* parent = host ? host->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (auto* splitter = dynamic_cast<ST_SplitterWnd*>(parent); splitter && splitter->IsUnitZoomed())
            splitter->ToggleMaximize(nullptr);
}

// A host view linked to a page shows the security itself; without a chart
// yet it first opens its minute chart.
void ShowInLinkedHost(CWnd* host, const StockCodeInfo* stock)
{
    auto* page = dynamic_cast<CViewCutPage*>(host);
    if (!page || !stock)
        return;
    if (!page->GetMainObject()) {
        page->SendMessage(WM_COMMAND, kMinuteTrendCommand);
        return;
    }
    PageItem item = *page->GetPageItem();
    page->ShowStock(stock, kShowFromLinkedTable, &item, nullptr);
}

// On a page of several views the security goes to the views of the units
// that follow the table's view, with one combined request for them.
bool ShowInLinkedUnits(CWnd* host, const StockCodeInfo* stock)
{
    auto* page = dynamic_cast<CViewCutPage*>(host);
    return page && stock && page->ChangeStockAll(kShowFromLinkedTable, stock, 1) > 0;
}

void ConnectTableRequests()
{
    TableRequestHooks& requests = GetTableRequestHooks();
    requests.pageDataReceivers = [](CWnd* frame, CodeArray& receivers) {
        if (auto* page = dynamic_cast<CKxChildFrame*>(frame))
            CollectPageCodes(*page, receivers);
    };
    requests.activeFramePageType = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        return frame ? int(frame->GetPageType()) : 0;
    };
    requests.saveUserBlock = &SaveUserBlock;
    requests.sendRequests = &SendRequests;
}

void ConnectTableKeyPages()
{
    TableKeyHooks& keys = GetTableKeyHooks();
    keys.saveBlockFile = &AskBlockExportPath;
    keys.restoreZoomedUnit = &RestoreZoomedUnit;
    keys.showInLinkedHost = &ShowInLinkedHost;
    keys.sendToDataWindow = &ShowInLinkedUnits;
}

// A dropped security opens on the page a report row opens.
void ConnectStockPage()
{
    CurrentPageViewSeams().openStockPage = [](const StockCodeInfo* stock) {
        return dynamic_cast<CKxChildFrame*>(
            CKxGridTable::OpenStockPage(const_cast<StockCodeInfo*>(stock), nullptr, nullptr, 0));
    };
}

void ConnectGridPageKeys()
{
    GridHostHooks& grid = GetGridHostHooks();
    grid.pageKeyAction = &RunPageKey;
    grid.relayoutParent = [](CWnd* parent) {
        if (auto* table = dynamic_cast<CTableBaseWnd*>(parent))
            table->RecalcLayout();
    };
}

}  // namespace

void ConnectQuoteTables()
{
    ConnectTableRequests();
    ConnectTableKeyPages();
    ConnectGridPageKeys();
    ConnectStockPage();
    ConnectTableWindows();
}
