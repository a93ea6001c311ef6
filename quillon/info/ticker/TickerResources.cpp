#include "TickerResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace tickerresources {

KxDialogResource CommentaryTemplate()
{
    KxDialogResource dialog;
    dialog.id = 465;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 96;
    dialog.cy = 128;
    return dialog;
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {CommentaryTemplate()};
        return resources;
    }();
    return table;
}

}  // namespace tickerresources

void RegisterTickerResources()
{
    static const bool registered = [] {
        KxRegisterResources(&tickerresources::Table());
        return true;
    }();
    (void)registered;
}
