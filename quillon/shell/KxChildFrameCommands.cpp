// The command ranges of the page frame's message map. The connection
// commands are the page frame's own; the other ranges keep their entries
// here and reach the page-command code through these handlers as it lands.
#include "KxChildFrame.h"

#include "CommandOperations.h"
#include "ShellIds.h"

void CKxChildFrame::OnPageStyleCommand(UINT id) { OnPageCommand(id); }
void CKxChildFrame::OnUpdateInformationMenu(CCmdUI*) {}
void CKxChildFrame::OnUpdateBlockMenu(CCmdUI*) {}

// Registered messages whose handlers belong to later code.
LRESULT CKxChildFrame::OnInfoDataRequest(WPARAM, LPARAM) { return 0; }
