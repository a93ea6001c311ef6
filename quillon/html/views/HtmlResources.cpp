// The HTML side's templates and the add-account page.
#include "KxHtmlDlg.h"

#include "DlgHtmlShow.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>

namespace {

// The add-account form: its first field is the branch select whose
// one-digit value the view reads as the branch number.
constexpr char kAddUserPage[] = R"(<html><head><title>添加账户</title>
<style>
body { background-color: #F4F6FA; }
td.label { color: #1F3A66; font-weight: bold; }
</style></head>
<body>
<h3 align="center"><font color="#1F3A66">添加资讯账户</font></h3>
<form action="AddUser.htm" method="get">
<table align="center" cellpadding="4" cellspacing="0" border="0">
<tr><td class="label" valign="middle">分支机构：</td><td valign="middle"><select name="QuorAddUsrCommand">
<option value="1" selected>1 总部</option><option value="2">2 第一分部</option>
<option value="3">3 第二分部</option><option value="4">4 第三分部</option></select></td></tr>
<tr><td class="label" valign="middle">用户名：</td><td valign="middle"><input name="user" size="20"></td></tr>
<tr><td class="label" valign="middle">密码：</td><td valign="middle"><input type="password" name="password" size="20"></td></tr>
<tr><td class="label" valign="middle">在线限制：</td><td valign="middle"><input name="limit" value="1" size="6"></td></tr>
<tr><td class="label" valign="middle">超时(分钟)：</td><td valign="middle"><input name="overtime" value="5" size="6"></td></tr>
<tr><td class="label" valign="middle">备注：</td><td valign="middle"><input name="comment" size="32"></td></tr>
<tr><td></td><td valign="middle"><input type="submit" id="add" value="添加账户"></td></tr>
</table>
</form>
</body></html>)";

KxResourceTable MakeHtmlResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    KxDialogResource tabbed;
    tabbed.id = CKxHtmlDlg::IDD;
    tabbed.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE;
    tabbed.fontFace = "宋体";
    tabbed.cx = 317;
    tabbed.cy = 204;
    tabbed.items = {KxDialogItem{"SysTabControl32", CKxHtmlDlg::kTabId, "", 0, 0, 317, 204, WS_CHILD | WS_VISIBLE, 0}};
    KxDialogResource popup;
    popup.id = CDlgHtmlShow::IDD;
    popup.caption = "Dialog";
    popup.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    popup.fontFace = "宋体";
    popup.cx = 463;
    popup.cy = 303;
    popup.items = {KxDialogItem{"Static", CDlgHtmlShow::kPlaceholderId, "", 1, 2, 462, 300, WS_CHILD | WS_VISIBLE, 0}};
    KxDialogResource strip;
    strip.id = CDlgHtmlShow::kStripTemplate;
    strip.style = WS_CHILD;
    strip.fontFace = "宋体";
    strip.cx = 1265;
    strip.cy = 90;
    strip.items = {KxDialogItem{"Static", CDlgHtmlShow::kPlaceholderId, "静态", 0, 0, 1265, 90, WS_CHILD | WS_VISIBLE, 0}};
    table.dialogs = {tabbed, popup, strip};
    table.htmls = {KxStringResource{CKxHtmlDlg::kAddUserPage, kAddUserPage}};
    return table;
}

}  // namespace

void RegisterHtmlResources()
{
    static const KxResourceTable table = MakeHtmlResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
