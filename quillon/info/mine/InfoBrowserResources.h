// Resource ids of the information-mine browser and the download dialog, and
// the registered messages they answer.
#pragma once

#include <kxplat/Types.h>

#include <string>

class CToolBar;

enum : UINT {
    IDC_INFO_MINE_LIST = 10158,
    IDC_INFO_MINE_TITLE = 10283,
    IDR_INFO_MINE_TOOLBAR = 10125,
    IDB_INFO_MINE_IMAGES = 10291,
    ID_INFO_ADD_FAVORITES = 32881,
    ID_INFO_SAVE_AS = 32882,
    ID_INFO_OPEN_IN_BROWSER = 32883,
    ID_INFO_CLEAR_DATA = 32884,
    ID_INFO_FIND = 32885,
    ID_INFO_GRADE_WIZARD = 34485,

    IDD_DOWNLOAD_ATTACHMENT = 10289,
    IDD_DOWNLOAD_COLUMN = 30873,
    IDC_DOWNLOAD_AUTO_OPEN = 10432,
    IDC_DOWNLOAD_NAME = 10433,
    IDC_DOWNLOAD_CHECK = 10434,
    IDC_DOWNLOAD_PROGRESS = 10247,
    IDC_DOWNLOAD_OPEN = 10431,
    IDC_DOWNLOAD_ICON = 10444,
    IDC_DOWNLOAD_NAME_CAPTION = 10447,
    IDI_DOWNLOAD_FILE = 10448,
};

void RegisterInfoBrowserResources();
// The tip of a tool-bar command: its string up to the line feed.
std::string ToolCommandTip(UINT command);
void EnableToolCommand(CToolBar& bar, UINT command, bool enable);
bool IsToolCommandEnabled(const CToolBar& bar, UINT command);

// "HTML_MSG_CLICKURL" (the HTML views' click message, registered here by name
// so this library needs no link to them) and "Inter_MSG_DownloadFile".
const UINT& InfoClickUrlMessage();
const UINT& DownloadFileMessage();
