// "Info Module Operate Message": how the information windows tell the page
// frame of changed favourites and search lists, and ask it for the page's
// information view.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>

class CWnd;

enum : int32_t {
    kInfoModuleNotice = 1,
    kInfoModuleQuery = 8,
    kInfoListAdded = 30966,
    kInfoListChanged = 30967,
    kInfoListRefreshed = 30968,
    kInfoBrowseViewQuery = 30996,
};
enum : int32_t { kInfoModuleNoData = 0, kInfoModuleFavoriteRecord = 1, kInfoModuleListNotice = 2 };

struct InfoListNotice {
    std::string category;  // "我的资讯", "我的收藏" or "我的检索"
    std::string listName;  // the list file's title
    int32_t kind = -1;     // 5: a favourites file
    std::string path;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

// Lives only for the SendMessage call that carries it as lParam.
struct InfoModuleRecord {
    HWND sender = nullptr;
    int32_t operation = 0;
    int32_t targetId = 0;
    int32_t value = 0;
    int32_t messageId = 0;
    int32_t dataKind = kInfoModuleNoData;
    const void* data = nullptr;
};

// Registered once per process.
UINT InfoModuleOperateMessage();

// Sends the data to the frame with the ids 30966, 30967 and 30968 in turn,
// whether or not anyone handles them; nothing without a frame.
void SendInfoModuleNotices(CWnd* frame, HWND sender, int32_t dataKind, const void* data);
void SendInfoListNotices(CWnd* frame, HWND sender, const InfoListNotice& notice);
// Asks the frame for its information view (kind: 1 opened item, 3 after a
// delete, 4 a list-item request); null without a frame or an answer.
CWnd* QueryInfoBrowseView(CWnd* frame, int32_t kind);

// The page frame's answer: the query gets the page's information view (0
// when none); every list notice goes to the tree bar's refresh. 0 otherwise.
using InfoListRefresher = std::function<void(const InfoListNotice&)>;
LRESULT AnswerInfoModuleMessage(const InfoModuleRecord* record, CWnd* currentInfoView,
                                const InfoListRefresher& refreshList);
