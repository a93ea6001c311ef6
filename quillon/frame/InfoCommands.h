// What the information and service menu commands of the page frame ask of
// the information service and the bars built elsewhere; an empty slot is a
// step that is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CControlBar;
class CPageFrame;
class CMenu;
class CWnd;
struct PageItem;

struct InfoMenuSeams {
    std::function<void()> showProviderSettings;                   // ShowZiXunSettingDlg
    std::function<void(CPageFrame& owner)> openInfoSearch;        // the modeless search dialog
    std::function<void(CWnd* mainWindow)> openInfoSend;           // the publishing dialog
    std::function<void(CControlBar* bar, int tree)> selectInfoTree;
};
InfoMenuSeams& CurrentInfoMenuSeams();
