// Message-map lookup of CCmdTarget.
#include "kxplat/MessageMap.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

bool IsCommandEntry(const AFX_MSGMAP_ENTRY& e)
{
    return !e.pRegistered
           && (e.nMessage == WM_COMMAND || e.nMessage == WM_NOTIFY || e.nMessage == KX_WM_REFLECT_NOTIFY);
}

const AFX_MSGMAP* BaseOf(const AFX_MSGMAP* map)
{
    return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
}

} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = BaseOf(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->pRegistered) {
                if (*e->pRegistered != 0 && *e->pRegistered == message)
                    return e;
            } else if (e->nMessage == message && !IsCommandEntry(*e)) {
                return e;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message);
    if (!e)
        return FALSE;
    KxMsgArgs args;
    args.message = message;
    args.wParam = wParam;
    args.lParam = lParam;
    const LRESULT r = e->pfn(this, args);
    if (pResult)
        *pResult = r;
    return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message and the code are packed into nCode, as the framework does:
    // HIWORD 0 is WM_COMMAND, WM_NOTIFY carries the notification code in LOWORD.
    UINT code = static_cast<UINT>(nCode);
    UINT message = 0;
    if (code != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(code);
        code = LOWORD(code);
    }
    if (message == 0)
        message = WM_COMMAND;

    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = BaseOf(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->pRegistered || e->nMessage != message || e->nCode != code || nID < e->nID
                || nID > e->nLastID)
                continue;
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = e;
                return TRUE;
            }
            KxMsgArgs args;
            args.message = message;
            args.id = nID;
            args.pExtra = pExtra;
            return e->pfn(this, args) != 0 ? TRUE : FALSE;
        }
    }
    return FALSE;
}
