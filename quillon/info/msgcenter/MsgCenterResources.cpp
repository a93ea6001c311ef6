#include "MsgCenterResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Edit.h>
#include <kxplat/Resources.h>
#include <kxplat/Static.h>
#include <kxplat/Window.h>

namespace msgcenterresources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr UINT kNoId = 0xFFFF;

KxDialogResource MessageCentre()
{
    KxDialogResource dialog;
    dialog.id = IDD_MSG_CENTER;
    dialog.caption = "消息中心";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "宋体";
    dialog.cx = 561;
    dialog.cy = 326;
    dialog.items = {
        {"Static", IDC_TITLE_PICTURE, "", 4, 4, 165, 40, kChild | SS_BITMAP, 0},
        {"Button", IDC_TARGET_ADVISER, "我的投顾", 8, 52, 72, 12, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {"Button", IDC_TARGET_CUSTOMER_SERVICE, "我的客服", 88, 52, 72, 12, kChild | BS_AUTORADIOBUTTON, 0},
        {"Button", IDC_TARGET_CHIEF_ANALYST, "首席分析师", 8, 68, 72, 12, kChild | BS_AUTORADIOBUTTON, 0},
        {"Button", IDC_TARGET_ANALYST_ON_DUTY, "值班分析师", 88, 68, 72, 12, kChild | BS_AUTORADIOBUTTON, 0},
        {"Edit", IDC_QUESTION_TEXT, "", 8, 86, 157, 130,
         kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0},
        {"Button", IDC_SUBMIT_QUESTION, "提交问题", 105, 222, 60, 16, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Static", IDC_NOTE_LENGTH, "咨询内容字数最多为500字，本栏目回复", 8, 246, 160, 10, kChild | SS_LEFT, 0},
        {"Static", IDC_NOTE_HOURS, "时间为交易日（9：00-23：59）", 8, 258, 160, 10, kChild | SS_LEFT, 0},
        {"Static", kNoId, "客服热线：400-000-0000", 8, 290, 160, 10, kChild | SS_LEFT, 0},
        {"Static", kNoId, "网址：www.quillon.example", 8, 304, 160, 10, kChild | SS_LEFT, 0},
        {"SysTabControl32", IDC_PAGE_TABS, "", 173, 4, 384, 16, kChild | TCS_FIXEDWIDTH, 0},
        {"Static", IDC_MSG_BROWSER, "", 173, 24, 384, 292, kChild | SS_LEFT, 0},
    };
    return dialog;
}

KxDialogResource NoticePopup()
{
    KxDialogResource dialog;
    dialog.id = IDD_NOTICE_POPUP;
    dialog.caption = "信息速递";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "宋体";
    dialog.cx = 186;
    dialog.cy = 90;
    dialog.items = {
        {"Static", IDC_NOTICE_TITLE, "", 4, 4, 178, 14, kChild | SS_CENTER, 0},
        {"Static", IDC_NOTICE_BODY, "", 6, 22, 176, 44, kChild | SS_LEFT, 0},
        {"Static", IDC_NOTICE_MORE, "...更多", 6, 66, 176, 9, kChild | SS_LEFT, 0},
        {"Static", IDC_HINT_PICTURE, "", 128, 78, 10, 9, kChild | SS_BITMAP, 0},
        {"Static", IDC_NOTICE_HINT, "点击查看", 140, 78, 40, 9, kChild | SS_LEFT | SS_NOTIFY, 0},
    };
    return dialog;
}

KxDialogResource LatestMessage()
{
    KxDialogResource dialog;
    dialog.id = IDD_LATEST_MESSAGE;
    dialog.caption = "最新消息";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "宋体";
    dialog.cx = 465;
    dialog.cy = 265;
    dialog.items = {
        {"Static", IDC_NOTICE_TITLE, "", 10, 8, 445, 18, kChild | SS_CENTER, 0},
        {"Static", kNoId, "", 10, 30, 445, 2, kChild | SS_ETCHEDHORZ, 0},
        {"Static", IDC_NOTICE_TIME, "", 10, 36, 445, 10, kChild | SS_RIGHT, 0},
        {"Static", IDC_NOTICE_BODY, "", 10, 52, 445, 190, kChild | SS_LEFT, 0},
        {"Button", IDOK, "确定", 405, 246, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    };
    return dialog;
}

// The centre's title: a blue band with a light envelope.
void DrawTitlePicture(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(40, 90, 160));
    dc.FillSolidRect(10, 12, 36, 24, RGB(240, 240, 240));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect text(54, 0, width, height);
    dc.DrawText("消息中心", &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

// The hint's picture: a small red dot.
void DrawHintPicture(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    dc.FillSolidRect(3, 3, width - 6, height - 6, RGB(200, 30, 30));
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {MessageCentre(), NoticePopup(), LatestMessage()};
        KxPictureResource title;
        title.id = IDB_MSG_CENTER_TITLE;
        title.draw = DrawTitlePicture;
        title.width = 248;
        title.height = 64;
        KxPictureResource hint;
        hint.id = IDB_NOTICE_HINT;
        hint.draw = DrawHintPicture;
        hint.width = 14;
        hint.height = 14;
        resources.bitmaps = {title, hint};
        return resources;
    }();
    return table;
}

}  // namespace msgcenterresources

void RegisterMsgCenterResources()
{
    static const bool registered = (KxRegisterResources(&msgcenterresources::Table()), true);
    (void)registered;
}
