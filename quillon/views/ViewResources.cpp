#include "ViewResources.h"

#include "LinePropertyPages.h"

#include <kxplat/Resources.h>

namespace {

KxMenuItem ViewMenuItem(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }

KxDialogResource LinePageTemplate(UINT id, const char* caption)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = WS_CHILD | WS_CAPTION;
    dialog.fontFace = "宋体";
    dialog.cx = 220;
    dialog.cy = 140;
    return dialog;
}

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
                     ViewMenuItem(57665, "退出")}}}},
                   KxMenuResource{kMenuTrendIndicators,
                                  {ViewMenuItem(28403, "分时走势"), ViewMenuItem(28404, "量比指标"),
                                   ViewMenuItem(28405, "买卖力道")}}};
    table.dialogs = {LinePageTemplate(kLineStylePageTemplate, "线条风格"),
                     LinePageTemplate(kLineStatPageTemplate, "直线状态")};
    return table;
}

}  // namespace

void RegisterViewResources()
{
    static const KxResourceTable table = MakeViewResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
