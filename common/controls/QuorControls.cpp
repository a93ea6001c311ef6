#include "QuorControls.h"

#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CQuorStatic, CStatic)
IMPLEMENT_DYNAMIC(CQuorEdit, CEdit)

namespace quormenu {

// The stand-ins GetSubMenu hands out speak for menus they do not own.
struct Release {
    void operator()(CQuorMenu* menu) const
    {
        menu->m_hMenu = HMENU();
        delete menu;
    }
};

UINT_PTR ItemId(UINT_PTR id) { return id == UINT_PTR(UINT(-1)) || id == UINT_PTR(-1) ? 0 : id; }

}  // namespace quormenu

BOOL CQuorMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return CMenu::TrackPopupMenu(nFlags, x, y, pWnd, lpRect);
}

BOOL CQuorMenu::LoadMenu(UINT nID) { return CMenu::LoadMenu(nID); }

CQuorMenu* CQuorMenu::GetSubMenu(int nPos) const
{
    const HMENU sub = ::GetSubMenu(m_hMenu, nPos);
    if (!sub)
        return nullptr;
    static std::map<uint32_t, std::unique_ptr<CQuorMenu, quormenu::Release>> standIns;
    auto& menu = standIns[sub.id];
    if (!menu) {
        menu.reset(new CQuorMenu);
        menu->m_hMenu = sub;
    }
    return menu.get();
}

BOOL CQuorMenu::ModifyMenuText(UINT, UINT nID, LPCSTR lpszText)
{
    return ModifyMenu(nID, MF_BYCOMMAND | MF_STRING, nID, lpszText);
}

BOOL CQuorMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return CMenu::InsertMenu(nPosition, nFlags, quormenu::ItemId(nIDNewItem), lpszNewItem);
}

BOOL CQuorMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return CMenu::AppendMenu(nFlags, quormenu::ItemId(nIDNewItem), lpszNewItem);
}

BOOL CQuorMenu::SetItemTexts(UINT, LPCSTR, LPCSTR, LPCSTR) { return TRUE; }
