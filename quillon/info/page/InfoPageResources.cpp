// The text view's context menu resource.
#include "InfoTextCtrl.h"

#include <kxplat/Resources.h>

namespace {

KxMenuItem Item(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }
KxMenuItem Separator() { return KxMenuItem{0, "", MF_SEPARATOR, {}}; }

KxResourceTable MakeInfoPageResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    // The ids must match kAutoScrollCommands in InfoTextCtrl.cpp, which gives each its direction:
    // 32794 and 32795 scroll by lines, 32798 and 32799 by pages, 32793 stops.
    const KxMenuItem pageTurns{0, "翻屏", MF_POPUP,
                               {Item(32794, "向上自动翻行"), Item(32795, "向下自动翻行"), Separator(),
                                Item(32798, "向上自动翻页"), Item(32799, "向下自动翻页"), Separator(),
                                Item(32793, "停止自动翻屏")}};
    // The one top-level popup is only a wrapper: OnContextMenu fetches it with GetSubMenu(0) and
    // shows what it contains.
    table.menus = {KxMenuResource{kInfoTextMenuId,
                                  {KxMenuItem{0, "__RICHEDIT__", MF_POPUP,
                                              {Item(30219, "返回"), Separator(), Item(57636, "查找(&F)..."),
                                               Item(32790, "复制(&C)"), Item(32789, "全选(&A)"), Separator(),
                                               pageTurns, Item(10019, "备忘录...")}}}}};
    return table;
}

}  // namespace

void RegisterInfoPageResources()
{
    // Static because its address is registered and has to outlive this call. The second static
    // makes repeated calls register only once.
    static const KxResourceTable table = MakeInfoPageResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
