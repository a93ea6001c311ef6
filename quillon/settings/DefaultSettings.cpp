/*
 * Fills the Setting and Keyboard folders with what a first start needs and leaves alone what is
 * already there. InstallDefaultSettings makes the folders, runs one helper per piece and combines
 * their results. Most pieces are whole files, kept as soon as the file exists; the login places
 * and the daily chart layout are single ini values, tested one by one. The style file refers to
 * the hot-key scheme by kDefaultHotKeyScheme, the same name the scheme is saved under, so the
 * reference resolves.
 */
#include "DefaultSettings.h"

#include "HotKeys.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

namespace {

constexpr int kDefaultStyleId = 0x80;

bool InstallWindowStyle(const std::string& settingFolder)
{
    const std::string file = settingFolder + "windowstyle.ini";
    if (kx::FileExists(file))
        return true;
    // The profile functions take text, so the id goes in as decimal: 0x80 is written as "128".
    const std::string styleId = std::to_string(kDefaultStyleId);
    // Three values describe the style in a section of its own name; the last one makes that
    // section the current style. A failed write ends the chain and gives false.
    return WritePrivateProfileString(kDefaultWindowStyle, "风格ID", styleId.c_str(), file.c_str()) &&
           WritePrivateProfileString(kDefaultWindowStyle, "默认页面", "动态显示牌", file.c_str()) &&
           WritePrivateProfileString(kDefaultWindowStyle, "快键模板", kDefaultHotKeyScheme, file.c_str()) &&
           WritePrivateProfileString("页面风格", "当前风格", kDefaultWindowStyle, file.c_str());
}

bool InstallHotKeyScheme(const std::string& keyboardFolder)
{
    const std::string file = keyboardFolder + kDefaultHotKeyScheme;
    // The existence test has to come first: SaveDefaultHotKeyScheme also resets the hot-key tables
    // in memory, not just the file. It reports success as 1.
    return kx::FileExists(file) || SaveDefaultHotKeyScheme(file) == 1;
}

// Where the login window's controls stand on its background picture: the
// site list, user and password beside their painted labels, then the
// login and cancel buttons (client pixels: x, y, width, height).
struct LoginPlacement {
    const char* key;
    const char* place;
};
// The strings are x, y, width, height as they go into the ini file; the three input rows stand 34
// pixels apart (86, 120, 154).
constexpr LoginPlacement kLoginPlacements[] = {
    {"Address", "130,86,200,22"}, {"User", "130,120,200,22"}, {"PWD", "130,154,200,22"},
    {"Connect", "110,200,80,26"}, {"Cancel", "210,200,80,26"},
};
constexpr const char kLoginPlacementSection[] = "LoginPostionSetting";

bool InstallLoginPlacements(const std::string& settingFolder)
{
    const std::string file = settingFolder + "JovixStar.ini";
    for (const LoginPlacement& placement : kLoginPlacements) {
        char kept[64] = {};
        GetPrivateProfileString(kLoginPlacementSection, placement.key, "", kept, sizeof kept, file.c_str());
        // A missing key and an empty value both read as "" here and get the default. Since the
        // test is made per key, a control the user has moved keeps its place while the others are
        // filled in.
        if (kept[0] == '\0' &&
            !WritePrivateProfileString(kLoginPlacementSection, placement.key, placement.place, file.c_str()))
            return false;
    }
    return true;
}

// A few tips on the terminal's own keys and menus.
constexpr const char* kDailyTips[] = {
    "在任何页面直接键入证券代码或拼音首字母，键盘精灵列出相符的证券，回车即打开。",
    "F5 在分时走势和技术分析之间切换，F10 打开个股资料，Esc 返回。",
    "Ctrl+Z 把当前证券加入到板块，Ctrl+R 查看它所属的板块。",
    "Alt+Enter 切换全屏显示，再按一次回到原来的窗口。",
    "工具菜单的“字体放大”和“字体缩小”一步一步改变页面文字的大小。",
    "系统菜单的“通讯设置”可以增加、修改服务器，“设置为默认”选定要连接的服务器。",
    "Ctrl+X 打开画线工具条，在图形上画趋势线等线条。",
    "Ctrl+F4 关闭当前页面，窗口菜单列出所有打开的页面。",
};

bool InstallDailyTips(const std::string& settingFolder)
{
    const std::string file = settingFolder + kDailyTipsFile;
    if (kx::FileExists(file))
        return true;
    std::string text;
    for (const char* tip : kDailyTips)
        text += std::string(tip) + "\r\n";
    return kx::ReplaceFileAtomically(file, text, false);
}

// A fresh installation's daily chart: the K-line with its moving averages,
// then volume and MACD, the shipped formulas' names (the program's built-in
// fallback names formulas a fresh installation does not ship).
constexpr const char kDailyChartLayoutSection[] = "日线初始指标组合";
constexpr const char kDailyChartLayout[] = "KLINE,MA;VOL;MACD;";

bool InstallDailyChartLayout(const std::string& settingFolder)
{
    const std::string file = settingFolder + "AdvanceFile.cfg";
    char kept[260] = {};
    // The section and its one key carry the same name, hence the constant twice.
    GetPrivateProfileString(kDailyChartLayoutSection, kDailyChartLayoutSection, "", kept, sizeof kept, file.c_str());
    return kept[0] != '\0' ||
           WritePrivateProfileString(kDailyChartLayoutSection, kDailyChartLayoutSection, kDailyChartLayout, file.c_str());
}

// The research-report page's fragments: a heading, a table of report rows,
// odd and even rows told apart by their class.
constexpr const char kReportTemplates[] =
    "[HTML_BODY]<html><head><meta http-equiv=Content-Type content=\"text/html;charset=gb2312\">"
    "<title>@@@TITLE@@@</title><style>body{background:#000;color:#ddd;font-size:12px}"
    "th{color:#ff0;text-align:left}td.lb5{background:#101820}td.lb6{background:#182030}a{color:#8cf}</style>"
    "</head><body><h3>@@@TITLE@@@</h3>@@@CODE@@@</body></html>[END]\r\n"
    "[BODY_TABLE]<table cellspacing=1 cellpadding=3 width=\"100%\">@@@CODE@@@</table>[END]\r\n"
    "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
    "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n"
    "[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]\r\n"
    "[TABLE_HREFTD]<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n";

bool InstallReportTemplates(const std::string& settingFolder)
{
    const std::string file = settingFolder + "Style_HTML.dat";
    return kx::FileExists(file) || kx::ReplaceFileAtomically(file, kReportTemplates, false);
}

}  // namespace

bool EnsureTemplateFile(const std::string& path)
{
    // Only the file itself is looked at. The ".bak" copy is written together with a new file and
    // is not touched when the file exists.
    if (kx::FileExists(path))
        return true;
    return kx::ReplaceFileAtomically(path, "", false) && kx::ReplaceFileAtomically(path + ".bak", "", false);
}

bool InstallDefaultSettings(const std::string& programFolder)
{
    const std::string setting = programFolder + "Setting\\";
    const std::string keyboard = programFolder + "Keyboard\\";
    // The files below need their folders, so nothing is written when either folder cannot be made.
    if (!kx::CreateFolderChain(setting) || !kx::CreateFolderChain(keyboard))
        return false;
    // Results are kept in variables instead of one long && chain, so that a failure in one piece
    // does not keep the later ones from being installed.
    const bool style = InstallWindowStyle(setting);
    const bool templates = EnsureTemplateFile(setting + "ColorTempl.cfg") && EnsureTemplateFile(setting + "FontTempl.cfg");
    const bool login = InstallLoginPlacements(setting);
    const bool tips = InstallDailyTips(setting);
    const bool reports = InstallReportTemplates(setting);
    const bool chart = InstallDailyChartLayout(setting);
    // The hot-key call stands first because && stops at the first false: placed after the flags,
    // it would be skipped whenever an earlier piece had failed.
    return InstallHotKeyScheme(keyboard) && style && templates && login && tips && reports && chart;
}
