// The shell's questions that the information windows answer: the
// information-mine browser of the service links.
#include "Wiring.h"

#include <ConfiguredLinks.h>

#include <DlgKxInfoDataBrowse.h>

#include <kxplat/WinApp.h>

namespace {

// Focuses the browser's list once it is filled.
constexpr int32_t kFocusList = 1;

}  // namespace

void ConnectPageViewSeams()
{
    CurrentServiceLinkSeams().showInfoMineBrowser = [](const std::vector<uint8_t>& records, int count,
                                                       const std::string& title, int) {
        InfoListRequest request;
        request.title = title;
        request.favorites = reinterpret_cast<const InfoMarkRecord*>(records.data());
        request.favoriteCount = count;
        request.flag = kFocusList;
        ShowInfoMineBrowser(AfxGetMainWnd(), request);
    };
}
