/*
 * Exchanges one registered window message whose lParam points at a record on the sender's stack.
 * The data pointer is untyped, so the data kind alone tells the answering side what it may cast
 * to.
 */
#include "InfoModuleMessage.h"

#include <kxplat/Window.h>

UINT InfoModuleOperateMessage()
{
    static const UINT message = RegisterWindowMessage("Info Module Operate Message");
    return message;
}

void SendInfoModuleNotices(CWnd* frame, HWND sender, int32_t dataKind, const void* data)
{
    if (!frame || !frame->GetSafeHwnd())
        return;
    // SendMessage returns only after the frame has handled the message, so the local record and
    // the caller's data outlive each send. A frame that replies through AnswerInfoModuleMessage
    // refreshes three times per list notice, because that function does not look at a notice's
    // target id.
    for (const int32_t target : {kInfoListAdded, kInfoListChanged, kInfoListRefreshed}) {
        InfoModuleRecord record{sender, kInfoModuleNotice, target, 1, int32_t(InfoModuleOperateMessage()), dataKind,
                                data};
        frame->SendMessage(InfoModuleOperateMessage(), 0, LPARAM(&record));
    }
}

void SendInfoListNotices(CWnd* frame, HWND sender, const InfoListNotice& notice)
{
    SendInfoModuleNotices(frame, sender, kInfoModuleListNotice, &notice);
}

CWnd* QueryInfoBrowseView(CWnd* frame, int32_t kind)
{
    if (!frame || !frame->GetSafeHwnd())
        return nullptr;
    InfoModuleRecord record{nullptr, kInfoModuleQuery, kInfoBrowseViewQuery, kind, 0, kInfoModuleNoData, nullptr};
    return reinterpret_cast<CWnd*>(frame->SendMessage(InfoModuleOperateMessage(), 0, LPARAM(&record)));
}

LRESULT AnswerInfoModuleMessage(const InfoModuleRecord* record, CWnd* currentInfoView,
                                const InfoListRefresher& refreshList)
{
    if (!record)
        return 0;
    if (record->operation == kInfoModuleQuery && record->targetId == kInfoBrowseViewQuery)
        return LRESULT(currentInfoView);
    // The cast holds only for data kind 2; other kinds fall through to 0.
    if (record->operation == kInfoModuleNotice && record->dataKind == kInfoModuleListNotice && record->data &&
        refreshList)
        refreshList(*static_cast<const InfoListNotice*>(record->data));
    return 0;
}
