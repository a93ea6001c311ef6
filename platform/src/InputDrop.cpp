// Files dropped on a window: the HDROP record of WM_DROPFILES.
#include "WidgetBackend.h"
#include "kxplat/HandleTable.h"
#include "kxplat/Text.h"

namespace {

// Holds the file names and position of a drop behind a handle: MakeDrop stores the record, the
// query functions read it and DragFinish removes it. Records do not change once stored.
struct DropRecord {
    std::vector<std::string> files;  // GBK
    POINT point{};
    bool inClient = false;
};
using DropPtr = std::shared_ptr<const DropRecord>;

kx::HandleTable<HDROP, DropPtr>& Drops()
{
    static auto* table = new kx::HandleTable<HDROP, DropPtr>(0x00D00000u);
    return *table;
}

} // namespace

HDROP kx::gui::MakeDrop(std::vector<std::string> files, POINT point, bool inClient)
{
    return Drops().Add(std::make_shared<const DropRecord>(DropRecord{std::move(files), point, inClient}));
}

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    kx::gui::WidgetBackend* b = kx::gui::WidgetBackend::Of(hwnd);
    if (!b)
        return;
    // The style bit and the widget's own setting are changed together; without a widget only the
    // bit is kept.
    b->exStyle = accept ? (b->exStyle | WS_EX_ACCEPTFILES) : (b->exStyle & ~WS_EX_ACCEPTFILES);
    if (QWidget* w = b->widget())
        w->setAcceptDrops(accept);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    const DropPtr record = Drops().Find(drop);
    if (!record)
        return 0;
    // This index asks for the number of files.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(record->files.size());
    if (index >= record->files.size())
        return 0;
    const std::string& name = record->files[index];
    // Without a buffer the result is the name's length in bytes, excluding the terminator.
    if (!buffer)
        return static_cast<UINT>(name.size());
    return static_cast<UINT>(kx::CopyTruncated(buffer, size, name));
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    const DropPtr record = Drops().Find(drop);
    if (!record || !point)
        return FALSE;
    *point = record->point;
    // FALSE also means a drop outside the client area, and the point has been filled in then.
    return record->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { Drops().Remove(drop); }
