// The command ranges of the page frame's message map. The connection
// commands are the page frame's own; the other ranges keep their entries
// here and reach the page-command code through these handlers as it lands.
#include "KxChildFrame.h"

#include "CommandOperations.h"
#include "CutPageCommands.h"
#include "ShellIds.h"

void CKxChildFrame::OnPageStyleCommand(UINT id) { OnPageCommand(id); }
void CKxChildFrame::OnOwnPageCommand(UINT id) { RunOwnPageCommand(id, GetCurrentCutPage()); }
void CKxChildFrame::OnUpdateOwnPageCommand(CCmdUI* pCmdUI) { UpdateOwnPageCommand(pCmdUI, GetCurrentCutPage()); }

// Information requests of the HTML pages (wParam bytes at lParam) go to the
// information server's connection class.
LRESULT CKxChildFrame::OnInfoDataRequest(WPARAM wParam, LPARAM lParam)
{
    constexpr int kInfoConnectionClass = 3;
    if (!lParam || wParam == 0)
        return 0;
    return SendDataRequest(reinterpret_cast<const void*>(lParam), int(wParam), kInfoConnectionClass, 0);
}
