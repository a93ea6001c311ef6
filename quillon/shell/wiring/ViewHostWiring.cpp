// What the page views ask of the report-table window of a table page and
// of their page frame (ViewHostHooks); the views answer the rest of the
// hooks themselves.
#include "Wiring.h"

#include <CutPageBox.h>
#include <HistoryWindow.h>
#include <KxBaseView.h>
#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <TableBaseWnd.h>

void ConnectViewHostHooks()
{
    ViewHostHooks& hooks = GetViewHostHooks();
    hooks.tableRequestData = [](CWnd* table) {
        if (auto* window = dynamic_cast<CTableBaseWnd*>(table))
            window->RequestData(-1, -1, "", 0);
    };
    // The page's request for a table page is its grid's request for the rows it shows.
    hooks.tableBuildRequest = [](CWnd* table, int serial, int16_t* length, int type, LPARAM, PacketArray* packets,
                                 LengthArray* lengths) -> PacketBuffer {
        auto* window = dynamic_cast<CTableBaseWnd*>(table);
        CKxGridTable* grid = window ? window->GetGrid() : nullptr;
        int built = 0;
        PacketBuffer packet =
            grid ? grid->BuildDataRequest(nullptr, serial, &built, type, nullptr, packets, lengths) : nullptr;
        if (length)
            *length = packet ? static_cast<int16_t>(built) : 0;
        return packet;
    };
    hooks.tableApplyStyle = [](CWnd* table) {
        if (auto* window = dynamic_cast<CTableBaseWnd*>(table))
            window->ApplyStyleFlags(0, 0);
    };
    hooks.framePageBox = [](CWnd* frame) -> CCutPageBox* {
        auto* child = dynamic_cast<CKxChildFrame*>(frame);
        return child ? child->GetDataBox() : nullptr;
    };
    hooks.showHistory = [](const HistoryRecord& record) {
        if (CHisFrameWnd* history = GetHistoryFrame(TRUE))
            history->OnObjectCommand(kHistoryCommand, reinterpret_cast<LPARAM>(&record));
    };
}
