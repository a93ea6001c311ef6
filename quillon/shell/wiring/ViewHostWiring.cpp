// What the page views ask of the report-table window of a table page
// (ViewHostHooks); the views answer the rest of the hooks themselves.
#include "Wiring.h"

#include <KxBaseView.h>
#include <TableBaseWnd.h>

void ConnectViewHostHooks()
{
    ViewHostHooks& hooks = GetViewHostHooks();
    hooks.tableRequestData = [](CWnd* table) {
        if (auto* window = dynamic_cast<CTableBaseWnd*>(table))
            window->RequestData(-1, -1, "", 0);
    };
    hooks.tableApplyStyle = [](CWnd* table) {
        if (auto* window = dynamic_cast<CTableBaseWnd*>(table))
            window->ApplyStyleFlags(0, 0);
    };
}
