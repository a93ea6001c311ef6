/*
 * Carries out main-menu commands on the cut page behind a plain window pointer. RunCutPageCommand
 * first decides from the id alone whether the command belongs here, and only then looks at the
 * page. The other entry points narrow the window to a cut page, its content view, its linked view
 * or its grid, and answer null or false when the cast fails.
 */
#include "CutPageCommands.h"

#include <KxGridTable.h>
#include <PublicData.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

namespace cutpagecmd {

constexpr uint32_t kRightPanelOption = 0x80;
constexpr uint32_t kRightPanelShownOption = 0x20000000;
constexpr UINT kGridFieldsCommand = 27442;

CKxGridTable* PageGrid(CViewCutPage& page)
{
    auto* table = dynamic_cast<CTableBaseWnd*>(page.GetTableWindow());
    return table ? table->GetGrid() : nullptr;
}

void ToggleRightPanel(CViewCutPage& page)
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return;
    // Only the 0x80 bit decides the direction, but both bits are changed together. The settings
    // are updated before the page is told, and the frame's menu text for 30184 reads the same bit.
    const bool show = !(settings->m_dwOptions & kRightPanelOption);
    if (show)
        settings->SetOptionBits(int(kRightPanelOption | kRightPanelShownOption), 0);
    else
        settings->ClearOptionBits(int(kRightPanelOption | kRightPanelShownOption), 0);
    page.ShowRightPanelFor(show ? 1 : 0, 1, 0);
}

}  // namespace cutpagecmd

CKxGridTable* CutPageGrid(CWnd* page)
{
    auto* cutPage = dynamic_cast<CViewCutPage*>(page);
    return cutPage ? cutpagecmd::PageGrid(*cutPage) : nullptr;
}

CWnd* DoubleClickTarget(CWnd* page)
{
    auto* cutPage = dynamic_cast<CViewCutPage*>(page);
    if (!cutPage)
        return nullptr;
    // A linked view takes precedence over the page's own grid.
    if (CViewCutPage* linked = cutPage->GetLinkedView())
        return linked;
    return cutPage->HasTableWindow() ? cutpagecmd::PageGrid(*cutPage) : nullptr;
}

bool RunCutPageCommand(UINT id, CWnd* page)
{
    using namespace cutpagecmd;
    const bool vipPeriod = id == 30068 || (id >= 30147 && id <= 30157);
    const bool tableCommand = id == 30209 || id == 30243 || id == 30254 || id == 30274;
    // False tells the caller that the id is not one of these. Past this line the answer is true,
    // even when the page cannot act on it.
    if (!vipPeriod && !tableCommand && id != 30184 && id != 30250 && !(id >= 30192 && id <= 30197))
        return false;
    auto* cutPage = dynamic_cast<CViewCutPage*>(page);
    if (!cutPage)
        return true;
    if (vipPeriod) {
        cutPage->RunVipCommand(id, nullptr);
        return true;
    }
    switch (id) {
    case 30184: ToggleRightPanel(*cutPage); break;
    case 30192: cutPage->SplitIntoColumns(1); break;
    case 30194: cutPage->SplitIntoColumns(0); break;
    case 30193: cutPage->SplitIntoRows(1); break;
    case 30195: cutPage->SplitIntoRows(0); break;
    case 30196: cutPage->ClosePane(); break;
    case 30197: cutPage->SplitIntoColumns(int(id)); break;  // the zoom case of the column split
    case 30243:
        // A page without a table window has no grid, and the command then does nothing.
        if (CKxGridTable* grid = PageGrid(*cutPage))
            grid->SendMessage(WM_COMMAND, kGridFieldsCommand, 0);
        break;
    case 30250: cutPage->ExportPage(); break;
    // The selected rows leave the user block the table shows.
    case 30209: cutPage->RemoveSelectedFromTable(0); break;
    // The focus security leaves the user block the table shows, and the block file follows.
    case 30254:
        if (CKxGridTable* grid = PageGrid(*cutPage))
            grid->RemoveRowStock(nullptr, TRUE);
        break;
    case 30274:
        if (CKxGridTable* grid = PageGrid(*cutPage))
            grid->ExportBlock();
        break;
    default: break;
    }
    return true;
}

CViewCutPage* PageContentView(CWnd* page)
{
    auto* cutPage = dynamic_cast<CViewCutPage*>(page);
    CViewCutPage* content = cutPage ? cutPage->GetContentView() : nullptr;
    // Falls back to the page itself when it has no content view; both are null when the window is
    // no cut page.
    return content ? content : cutPage;
}

bool RunOwnPageCommand(UINT id, CWnd* page)
{
    CViewCutPage* target = PageContentView(page);
    return target && target->OnPageCommand(id) != 0;
}

bool UpdateOwnPageCommand(CCmdUI* ui, CWnd* page)
{
    CViewCutPage* target = PageContentView(page);
    return target && target->OnPageUpdateCommand(ui) != 0;
}
