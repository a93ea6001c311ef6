#include "CommletResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/WidgetWindow.h>

#include <initializer_list>

namespace commlet {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = kChild | WS_TABSTOP;
constexpr DWORD kPush = kTab | BS_PUSHBUTTON;
constexpr DWORD kDefPush = kTab | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = kTab | BS_AUTOCHECKBOX;
constexpr DWORD kRadio = kTab | BS_AUTORADIOBUTTON;
constexpr DWORD kEdit = kTab | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kDropList = kTab | CBS_DROPDOWNLIST | WS_VSCROLL;
constexpr DWORD kList = kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

KxDialogItem Item(const char* className, UINT id, const char* text, short x, short y, short cx, short cy, DWORD style)
{
    return KxDialogItem{className, id, text, x, y, cx, cy, style, 0};
}
KxDialogItem Button(UINT id, const char* text, short x, short y, short cx, short cy, DWORD style = kPush)
{
    return Item("Button", id, text, x, y, cx, cy, style);
}
KxDialogItem Label(const char* text, short x, short y, short cx, short cy = 10, UINT id = 0xFFFF)
{
    return Item("Static", id, text, x, y, cx, cy, kChild);
}
KxDialogItem EditBox(UINT id, short x, short y, short cx, DWORD extra = 0)
{
    return Item("Edit", id, "", x, y, cx, 12, kEdit | extra);
}
KxDialogItem Hidden(KxDialogItem item)
{
    item.style &= ~DWORD(WS_VISIBLE);
    return item;
}

KxDialogResource Dialog(UINT id, const char* caption, short cx, short cy, DWORD style, std::vector<KxDialogItem> items)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = style;
    dialog.fontFace = "宋体";
    dialog.pointSize = 9;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.items = std::move(items);
    return dialog;
}

KxDialogResource AddressPage(UINT id, const char* caption)
{
    return Dialog(id, caption, 250, 150, WS_CHILD | WS_CAPTION,
                  {Item("SysListView32", 11018, "", 7, 7, 236, 98, kList),
                   Button(1071, "增加(&A)", 7, 110, 50, 14), Button(1074, "修改(&M)", 61, 110, 50, 14),
                   Button(1002, "删除(&D)", 115, 110, 50, 14), Button(11043, "设置为默认(&S)", 169, 110, 74, 14),
                   Button(11013, "设置为主登录服务器", 7, 132, 120, 10, kCheck),
                   Hidden(Button(11012, "自动选择站点", 135, 132, 80, 10, kCheck))});
}

KxDialogResource SettingPage()
{
    return Dialog(kIdPageSetting, "高级设置", 250, 150, WS_CHILD | WS_CAPTION,
                  {Button(1011, "使用浏览器的网络设置", 7, 7, 160, 10, kCheck),
                   Button(1003, "使用拨号网络", 7, 24, 80, 10, kCheck),
                   Item("ComboBox", 1005, "", 92, 22, 150, 80, kDropList),
                   Button(1010, "使用代理服务器", 7, 42, 80, 10, kCheck), Button(1015, "设置(&S)", 92, 40, 50, 14),
                   Button(11005, "断线时自动重连", 7, 62, 100, 10, kCheck),
                   Button(11004, "且自动选择最快站点", 20, 76, 120, 10, kCheck),
                   Hidden(Button(11035, "连接速度测试(&T)", 150, 74, 80, 14)),
                   Hidden(Button(11006, "统一登陆(所有站点以登陆框用户、密码设置登陆)", 7, 92, 236, 10, kCheck)),
                   Hidden(Label("宽带运营商", 7, 110, 50)),
                   Hidden(Item("ComboBox", 11036, "", 60, 108, 80, 60, kDropList)),
                   Hidden(Button(11037, "启动时提示选择运营商", 7, 126, 120, 10, kCheck))});
}

KxDialogResource ProxyList()
{
    return Dialog(kIdDialogProxyList, "代理服务器", 260, 150, kDialogStyle,
                  {Item("SysListView32", 11018, "", 7, 7, 246, 108, kList),
                   Button(1071, "增加(&A)", 7, 124, 44, 14), Button(1074, "修改(&M)", 55, 124, 44, 14),
                   Button(1002, "删除(&D)", 103, 124, 44, 14), Button(11043, "设置为默认(&S)", 151, 124, 60, 14),
                   Button(IDOK, "关闭", 215, 124, 38, 14, kDefPush)});
}

KxDialogResource ProxyEntry()
{
    return Dialog(kIdDialogProxyEntry, "设置代理服务器", 200, 150, kDialogStyle,
                  {Label("代理名称:", 7, 9, 50), EditBox(1070, 60, 7, 133),
                   Label("服务器:", 7, 27, 50), EditBox(1068, 60, 25, 133),
                   Label("端口:", 7, 45, 50), EditBox(1069, 60, 43, 50, ES_NUMBER),
                   Label("用户I&D:", 7, 63, 50), EditBox(1036, 60, 61, 133),
                   Label("密码(&M):", 7, 81, 50), EditBox(1016, 60, 79, 133, ES_PASSWORD),
                   Button(1093, "Socks4", 7, 99, 44, 10, kRadio | WS_GROUP),
                   Button(1092, "HTTP<Connect>", 55, 99, 66, 10, kRadio),
                   Button(11002, "Socks5", 125, 99, 44, 10, kRadio),
                   Button(1094, "HTTP<Get>", 7, 112, 50, 10, kRadio),
                   Button(1095, "Socks4A", 62, 112, 44, 10, kRadio),
                   Button(IDOK, "确定", 89, 129, 50, 14, kDefPush), Button(IDCANCEL, "取消", 143, 129, 50, 14)});
}

KxDialogResource ServerEntry(UINT id, const char* caption)
{
    return Dialog(id, caption, 200, 120, kDialogStyle,
                  {Label("名称:", 7, 9, 40), EditBox(1036, 50, 7, 143),
                   Label("地址:", 7, 27, 40), EditBox(1068, 50, 25, 143),
                   Label("端口:", 7, 45, 40), EditBox(1069, 50, 43, 50, ES_NUMBER),
                   Hidden(EditBox(1083, 50, 61, 143)), Hidden(EditBox(1016, 50, 79, 143, ES_PASSWORD)),
                   Hidden(Button(1017, "保存密码", 105, 45, 50, 10, kCheck)),
                   Hidden(Item("ComboBox", 11036, "", 50, 61, 80, 60, kDropList)),
                   Button(IDOK, "确定", 89, 99, 50, 14, kDefPush), Button(IDCANCEL, "取消", 143, 99, 50, 14)});
}

KxDialogResource DialParams()
{
    return Dialog(kIdDialogDialParams, "连接到", 200, 120, kDialogStyle,
                  {Label("", 7, 7, 186, 10, 1000),
                   Label("用户名(&U):", 7, 25, 50), EditBox(1002, 60, 23, 133),
                   Label("口令(&P): ", 7, 43, 50), EditBox(1004, 60, 41, 133, ES_PASSWORD),
                   Button(1009, "保存口令(&S)", 60, 58, 80, 10, kCheck),
                   Label("电话号码(&N): ", 7, 77, 50), EditBox(1006, 60, 75, 133),
                   Button(IDOK, "连接", 89, 99, 50, 14, kDefPush), Button(IDCANCEL, "取消", 143, 99, 50, 14)});
}

KxDialogResource DialProgress()
{
    return Dialog(kIdDialogDialProgress, "正在与 %s 连接...", 200, 70, kDialogStyle,
                  {Label("", 7, 7, 22, 22, 1055), Label("状态:", 40, 10, 30),
                   Label("正在初始化...", 72, 10, 120, 10, 1053),
                   Hidden(Label("", 40, 30, 100, 10, 1000)),
                   Button(IDCANCEL, "取消", 143, 49, 50, 14, kDefPush)});
}

KxDialogResource HangUp()
{
    return Dialog(kIdDialogHangUp, "拨号网络", 160, 64, kDialogStyle,
                  {Label("拨号网络正处于连接状态。", 30, 10, 120), Label("您想断开它吗？", 30, 22, 120),
                   Button(IDOK, "是", 30, 42, 50, 14), Button(IDCANCEL, "否", 86, 42, 50, 14, kDefPush)});
}

KxDialogResource CommStatus()
{
    return Dialog(kIdDialogCommStatus, "通信状态", 330, 250, kDialogStyle,
                  {Item("Button", 0xFFFF, "基本状态...", 7, 4, 200, 72, kGroup),
                   Label("被监控服务器:", 12, 16, 56), Label("", 70, 16, 132, 10, 1068),
                   Label("当前收发状态:", 12, 28, 56), Label("", 70, 28, 132, 10, 1070),
                   Label("发送请求包数:", 12, 40, 56), Label("0", 70, 40, 30, 10, 11007),
                   Label("发送数据总量:", 104, 40, 56), Label("0 B", 160, 40, 44, 10, 11009),
                   Label("接收返回包数:", 12, 52, 56), Label("0", 70, 52, 30, 10, 11008),
                   Label("接收数据总量:", 104, 52, 56), Label("0 B", 160, 52, 44, 10, 11010),
                   Item("Button", 0xFFFF, "主推状态...", 212, 4, 111, 72, kGroup),
                   Label("指数条", 218, 16, 30), Label("0 s", 250, 16, 40, 10, 11011),
                   Label("实时:", 218, 27, 30), Label("0 s", 250, 27, 40, 10, 11012),
                   Label("预警:", 218, 38, 30), Label("0 s", 250, 38, 40, 10, 11013),
                   Label("经纪:", 218, 49, 30), Label("0 s", 250, 49, 40, 10, 11018),
                   Label("分笔:", 218, 60, 30), Label("0 s", 250, 60, 40, 10, 11019),
                   Button(11005, "每次发送时更新日志信息", 7, 80, 110, 10, kCheck),
                   Button(11015, "加入TICK数", 120, 80, 60, 10, kCheck),
                   Button(11016, "停止收包(通信窗口)", 184, 80, 90, 10, kCheck),
                   Button(11017, "加入服务器类型", 7, 92, 80, 10, kCheck),
                   Button(11014, "发送测试包", 120, 92, 60, 10, kCheck),
                   Item("RichEdit20A", 11006, "", 7, 105, 316, 120,
                        kTab | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL),
                   Button(3, "服务器->", 7, 230, 50, 14), Button(IDCANCEL, "关闭", 273, 230, 50, 14)});
}

KxDialogResource SrvTest()
{
    return Dialog(kIdDialogSrvTest, "优选服务器", 330, 200, kDialogStyle,
                  {Item("SysListView32", 11018, "", 7, 7, 316, 150, kList),
                   Hidden(Button(11005, "超过", 7, 162, 30, 10, kCheck)), Hidden(EditBox(11041, 40, 160, 40)),
                   Hidden(Label("毫秒自动停止测试。", 84, 162, 80)),
                   Button(11014, "站点测试完毕后，自动关闭。", 7, 180, 140, 10, kCheck),
                   Button(IDOK, "测试", 219, 178, 50, 14, kDefPush), Button(IDCANCEL, "登录", 273, 178, 50, 14)});
}

KxDialogResource DataCenter()
{
    return Dialog(kIdDialogDataCenter, "数据处理中心", 220, 80, kDialogStyle | WS_MINIMIZEBOX,
                  {Label("地址：", 7, 9, 30), EditBox(11041, 40, 7, 110),
                   Label("端口：", 7, 27, 30), EditBox(1002, 40, 25, 50, ES_NUMBER),
                   Label("状态：", 7, 45, 30), EditBox(11042, 40, 43, 173, ES_READONLY),
                   Button(11043, "连接", 163, 59, 50, 14)});
}

// The automatic speed test; it stays hidden, its texts are the run's record.
KxDialogResource SpeedTest()
{
    return Dialog(kIdDialogSpeedTest, "服务器连接速度测试", 260, 170, kDialogStyle,
                  {Item("Static", 11033, "等待测试\n点击测试按钮开始连接速度测试", 7, 7, 246, 20, kChild),
                   Item("ListBox", 11030, "", 7, 30, 246, 110, kTab | WS_BORDER | WS_VSCROLL),
                   Hidden(Button(11005, "保存最快连接站点", 7, 148, 80, 10, kCheck)),
                   Hidden(Label("最大测试时间", 92, 148, 50)), Hidden(EditBox(11032, 142, 146, 30, ES_NUMBER)),
                   Hidden(Label("秒", 175, 148, 10)),
                   Button(11034, "测试", 150, 150, 50, 14, kDefPush), Button(IDCANCEL, "关闭", 203, 150, 50, 14)});
}

// The login window: every control sits where "LoginPostionSetting" puts it;
// the labels are part of the background picture.
KxDialogResource LoginWindow()
{
    constexpr DWORD kPassword = ES_PASSWORD;
    return Dialog(kIdDialogLogin, "", 270, 142, WS_POPUP,
                  {Item("ComboBox", 1068, "", 80, 50, 130, 80, kDropList),
                   Hidden(EditBox(1007, 80, 70, 130)), Hidden(EditBox(1008, 80, 90, 130, kPassword)),
                   Button(11005, "保存用户名", 80, 108, 60, 10, kCheck),
                   Hidden(Button(IDOK, "登录", 20, 122, 50, 14, kDefPush)), Button(IDCANCEL, "取消", 200, 122, 50, 14),
                   Button(11061, "×", 255, 2, 12, 10), Button(11025, "设置", 80, 122, 50, 14),
                   Button(11026, "优选", 140, 122, 50, 14), Button(11044, "修改密码", 150, 108, 50, 10),
                   Hidden(Button(11003, "", 0, 0, 10, 10)), Hidden(Button(11040, "", 0, 0, 10, 10)),
                   Hidden(Button(11045, "", 0, 0, 10, 10)), Hidden(Button(11057, "", 0, 0, 10, 10)),
                   Hidden(Button(11058, "", 0, 0, 10, 10)), Hidden(Button(11059, "", 0, 0, 10, 10)),
                   Hidden(Button(11060, "", 0, 0, 10, 10)), Hidden(Label("地址", 20, 52, 40))});
}

KxDialogResource ExpressCheck()
{
    return Dialog(kIdDialogExpressCheck, "", 200, 70, kDialogStyle,
                  {Label("", 10, 10, 180, 24, 1000), Button(IDOK, "确定", 89, 49, 50, 14, kDefPush),
                   Button(IDCANCEL, "取消", 143, 49, 50, 14)});
}

// ---------------------------------------------------------------- pictures

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A green tick on white: the current row.
void DrawRowMarker(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kWhite);
    CPen pen(PS_SOLID, 2, RGB(0, 150, 60));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(3, 8);
    dc.LineTo(7, 12);
    dc.LineTo(13, 4);
    dc.SelectObject(old);
}

// A page picture: a rounded tile in the page's colour with a light band.
template <COLORREF Colour>
void DrawPageTile(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kMagenta);
    CBrush brush(Colour);
    CPen pen(PS_SOLID, 1, RGB(60, 60, 60));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.RoundRect(3, 3, width - 3, height - 3, 8, 8);
    dc.FillSolidRect(8, height / 2 - 2, width - 16, 4, kWhite);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// A telephone handset with signal bars; the frames light 0 to 3 bars.
template <int Bars>
void DrawDialIcon(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kMagenta);
    dc.FillSolidRect(4, 20, 14, 8, RGB(40, 40, 40));
    dc.FillSolidRect(6, 16, 4, 4, RGB(40, 40, 40));
    dc.FillSolidRect(12, 16, 4, 4, RGB(40, 40, 40));
    for (int bar = 0; bar < 3; ++bar) {
        const COLORREF colour = bar < Bars ? RGB(0, 160, 0) : RGB(170, 170, 170);
        dc.FillSolidRect(20 + bar * 4, 18 - bar * 5, 3, 10 + bar * 5, colour);
    }
}

// The login background: a title band over a light panel with the labels of
// the site list, user and password.
void DrawLoginBackground(CDC& dc, int width, int height)
{
    constexpr int kBand = 64;
    for (int y = 0; y < kBand; ++y)
        dc.FillSolidRect(0, y, width, 1, RGB(20, 60 + y, 120 + y));
    dc.FillSolidRect(0, kBand, width, height - kBand, RGB(236, 242, 250));
    dc.FillSolidRect(0, height - 1, width, 1, RGB(20, 60, 120));
    CFont title;
    title.CreatePointFont(160, "黑体", &dc);
    CFont label;
    label.CreatePointFont(100, "宋体", &dc);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&title);
    dc.SetTextColor(kWhite);
    dc.TextOut(24, 20, "用户登录");
    dc.SelectObject(&label);
    dc.SetTextColor(RGB(30, 30, 30));
    dc.TextOut(60, 90, "站  点:");
    dc.TextOut(60, 124, "用户名:");
    dc.TextOut(60, 158, "密  码:");
    dc.SelectObject(old);
}

KxPictureResource Picture(UINT id, void (*draw)(CDC&, int, int), int width, int height, COLORREF transparent)
{
    KxPictureResource picture;
    picture.id = id;
    picture.draw = draw;
    picture.width = width;
    picture.height = height;
    picture.transparent = transparent;
    return picture;
}

KxResourceTable MakeTable()
{
    KxResourceTable table;
    table.module = "Commlet";
    table.dialogs = {AddressPage(kIdPageQuote, "行情地址"),       AddressPage(kIdPageFutures, "期货地址"),
                     AddressPage(kIdPageInformation, "资讯地址"), AddressPage(kIdPageForex, "外汇地址"),
                     AddressPage(kIdPageHongKong, "港股地址"),    AddressPage(kIdPageForeign, "外盘地址"),
                     AddressPage(kIdPageTrade, "交易地址"),       SettingPage(),
                     ProxyList(),                                 ProxyEntry(),
                     ServerEntry(kIdDialogServerEntry, "添加信息"),
                     ServerEntry(kIdDialogServerEntryFull, "添加/设置信息"),
                     DialParams(),                                DialProgress(),
                     HangUp(),                                    CommStatus(),
                     SrvTest(),                                   ExpressCheck(),
                     LoginWindow(),                               SpeedTest(),
                     DataCenter()};
    table.strings = {{kIdStringInitialising, "正在初始化..."},   {121, "正在打开端口..."},
                     {kIdStringDialling, "正在拨号..."},          {kIdStringCheckingLogin, "检验用户名及口令..."},
                     {kIdStringNetworkLogin, "正在进行网络登录..."}, {125, "已连接"},
                     {126, "已断开"},                             {kIdStringDisconnecting, "正在断开..."}};
    table.bitmaps = {
        Picture(kIdBitmapRowMarker, DrawRowMarker, 16, 16, kWhite),
        Picture(kIdBitmapUserInfoQuote, DrawPageTile<RGB(220, 60, 60)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoQuote + 1, DrawPageTile<RGB(60, 140, 220)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoQuote + 2, DrawPageTile<RGB(230, 160, 30)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoQuote + 3, DrawPageTile<RGB(40, 170, 90)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoQuote + 4, DrawPageTile<RGB(150, 80, 200)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoQuote + 5, DrawPageTile<RGB(30, 160, 170)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoTrade, DrawPageTile<RGB(200, 120, 60)>, 32, 32, kMagenta),
        Picture(kIdBitmapUserInfoSetting, DrawPageTile<RGB(110, 110, 120)>, 32, 32, kMagenta),
        Picture(kIdBitmapLoginBackground, DrawLoginBackground, 400, 250, CLR_INVALID)};
    table.icons = {Picture(kIdIconDialFrame0, DrawDialIcon<0>, 32, 32, kMagenta),
                   Picture(kIdIconDialFrame0 + 1, DrawDialIcon<1>, 32, 32, kMagenta),
                   Picture(kIdIconDialFrame0 + 2, DrawDialIcon<2>, 32, 32, kMagenta),
                   Picture(kIdIconDialFrame0 + 3, DrawDialIcon<3>, 32, 32, kMagenta),
                   Picture(kIdIconDial, DrawDialIcon<3>, 32, 32, kMagenta)};
    return table;
}

} // namespace

namespace {

// The table lies in this library's memory: it leaves the registry when the
// library is unloaded, before that memory goes, or every later lookup would
// read it.
struct RegisteredCommletTable {
    RegisteredCommletTable() { KxRegisterResources(&table); }
    ~RegisteredCommletTable() { KxUnregisterResources(&table); }
    RegisteredCommletTable(const RegisteredCommletTable&) = delete;
    RegisteredCommletTable& operator=(const RegisteredCommletTable&) = delete;
    const KxResourceTable table = MakeTable();
};

} // namespace

const KxResourceTable& CommletResources()
{
    static const RegisteredCommletTable registered;
    return registered.table;
}

CommletResourceScope::CommletResourceScope() : m_scope(&CommletResources()) {}

} // namespace commlet
