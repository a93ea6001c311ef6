// What the information and service menu commands of the page frame ask of
// the information service and the bars built elsewhere; an empty slot is a
// step that is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CControlBar;
class CKxChildFrame;
class CMenu;
class CWnd;
struct PageItem;

struct InfoMenuSeams {
    std::function<void()> showProviderSettings;                   // ShowZiXunSettingDlg
    std::function<void(CKxChildFrame& owner)> openInfoSearch;     // the modeless search dialog
    std::function<void(CWnd* mainWindow)> openInfoSend;           // the publishing dialog
    std::function<void(CControlBar* bar, int tree)> selectInfoTree;
};
InfoMenuSeams& CurrentInfoMenuSeams();

// The information-tree entry names the keyboard wizard numbers 71 to 76 open.
const char* QuickInfoEntryName(int negativeCommand);

// The on-line company data items of InfoTree.ini: every key of the sections
// named "网上个股资料..." with a link, numbered from 1 in the menu, and
// separators for "菜单分割条".
struct CompanyDataItem {
    std::string name;
    std::string section;
    std::string link;
};
std::vector<CompanyDataItem> FillCompanyDataMenu(CMenu& menu);
