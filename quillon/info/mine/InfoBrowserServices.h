// What the information-mine browser and the download dialog need of the page
// frame and its bars, given as hooks the shell fills in (unset hooks do
// nothing), and the session helpers they share with it.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CWnd;
class InfoContentView;
struct CommNotify;
struct ExplicitLogin;

struct InfoBrowserHooks {
    // The active page frame, or null.
    std::function<CWnd*()> activePageFrame;
    // The frame's request sender (flags, connection kind); 1 when a server took it.
    std::function<int(const void* packet, int length, int flags, int kind)> sendServerRequest;
    std::function<void(HWND)> registerCommDataWindow;
    std::function<void(HWND)> unregisterCommDataWindow;
    // The information-tree bar: add a list under a category, remove one.
    std::function<void(const std::string& category, const std::string& name, int kind, const std::string& path)>
        addTreeItem;
    std::function<void(const std::string& name)> removeTreeItem;
    // The frame's current cut page takes the key (made the active window).
    std::function<void(UINT key, LPARAM lParam)> keyToCutPage;
    // The keyboard wizard's last input.
    std::function<std::string()> keyboardWizardInput;
    // Makes the embedding page the frame's current view (embedded mode).
    std::function<void(CWnd* hostView)> makeHostViewCurrent;
    // The grade application wizard, the information search, the reservation form.
    std::function<void()> openGradeWizard;
    std::function<void(CWnd* owner)> openSearch;
    std::function<void(int column)> openReservation;
    // The content pane; the HTML pane when unset.
    std::function<InfoContentView*(CWnd* parent, UINT id)> createContentView;
    // Opens the information-tree page with a downloaded column index.
    std::function<void(const std::string& part1, const std::vector<uint8_t>& entries, const std::string& title,
                       const std::string& part2, const std::string& part3, const std::string& part4)>
        showInfoTreePage;
};

InfoBrowserHooks& GetInfoBrowserHooks();

// The position of the entry the browser selects on its next fill; -1 none.
int32_t& InfoEntryToOpenIndex();

// Whether the information tree shows its hover prompts: the information
// service's switch, off until the service turns it on.
bool& InfoTreePromptSwitch();

// Expands a compressed packet (0x8001) into the buffer and points the
// notification's data at it; other packets come back unchanged. Null when
// a length is not positive or beyond the packet cap, or the stream does not
// expand to the stated length.
const uint8_t* UnpackCompressedPacket(const uint8_t* packet, CommNotify& notify, std::vector<uint8_t>& buffer);

// The current server of the site's main-login market from
// Setting\Communication.ini; false (record untouched) when it cannot be read.
bool FillSiteLoginRecord(ExplicitLogin& login);

// The page frame hands every "QUOR Comm Data" notification to the pop-up
// browser here (wParam 1 when it did not come from the quote connection).
LRESULT ForwardCommData(LPARAM notify, bool fromQuoteConnection);
