#include "ViewResources.h"

#include <kxplat/Resources.h>

namespace {

KxMenuItem ViewMenuItem(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }

KxResourceTable MakeViewResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.menus = {KxMenuResource{
        kMenuPageContextMenu,
        {KxMenuItem{0, "_POPUP_", MF_POPUP,
                    {ViewMenuItem(30219, "返回\tEsc"), ViewMenuItem(30214, "连接到行情..."),
                     ViewMenuItem(30215, "断开连接"), ViewMenuItem(30244, "连接到资讯..."),
                     ViewMenuItem(30245, "断开资讯连接"), ViewMenuItem(30216, "公式管理\tCtrl+F"),
                     ViewMenuItem(57665, "退出")}}}}};
    return table;
}

}  // namespace

void RegisterViewResources()
{
    static const KxResourceTable table = MakeViewResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
