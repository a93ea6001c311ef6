// The page frame's main command switch: what it asks of dialogs and pages
// built elsewhere, and the pieces of its rows that stand on their own (the
// ex-rights mode, the password request, removing a member from a block file).
#pragma once

#include <ExRightsMode.h>
#include <MarketRecords.h>

#include <kxplat/Types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CDlgBrokerList;
class CKxChildFrame;
struct PageItem;
class CWnd;
class StockCodeInfo;

// "修改密码" for the user: IDOK with the block filled.
int RunChangePasswordDialog(const std::string& user, uint8_t* block);

// Dialogs and pages of other parts of the program; an empty slot is a step
// that is skipped.
struct MainCommandSeams {
    // Opens a page by its link text ("kind;parameter").
    std::function<void(const std::string& link)> openPageLink;
    // The dialog a command opens (modal or a singleton kept by its owner);
    // the answer matters only to 30062 (IDOK: the period was chosen).
    std::map<UINT, std::function<int(CKxChildFrame& frame)>> dialogs;
    // The password dialog: IDOK with the 192-byte block (user, old and new
    // password, 64 bytes each) filled.
    std::function<int(const std::string& user, uint8_t* block)> runChangePassword = &RunChangePasswordDialog;
    // The page's data reloaded with or without ex-rights adjustment.
    std::function<void(CWnd* page, StockCodeInfo* stock, int adjusted)> applyExRightsMode = &ApplyExRightsMode;
    // The chart pages of a linked view change their adjustment themselves.
    std::function<void(CWnd* page, UINT command)> applyLinkedExRights;
    // The multi-chart page shows the page item's securities (CViewMulti::ShowPages).
    std::function<void(CWnd* multiPage, const PageItem& item, UINT command, const std::vector<StockCodeInfo*>& codes)>
        showMultiChartPages;
};
MainCommandSeams& CurrentMainCommandSeams();
// The commands whose whole action is a dialog of MainCommandSeams::dialogs.
std::span<const UINT> DialogCommandIds();
// A command that sends the formula library a request: the request's kind
// and the window it opens.
struct FormixCommand {
    UINT id;
    int32_t kind;
    const char* feature;
};
// Every such command of the main switch and its dialogs.
std::span<const FormixCommand> FormixCommands();
inline constexpr int32_t kSelectionWindowRequest = 0x900;
inline constexpr int32_t kAlarmManagerRequest = 0xE00;
inline constexpr int32_t kAddToAlarmRequest = 0x1000;

// The broker list (one per program), made on first use.
CDlgBrokerList* BrokerListDialog(CKxChildFrame& frame);

// Set while the frame sends a view a synthetic key or double click.
int32_t& SyntheticInputFlag();

// The ex-rights adjustment as option bits 0x40000/0x80000 and the shared
// data source's flags 0x20000/0x40000.
enum class ExRightsMode { None, Forward, Backward };
void SetExRightsMode(ExRightsMode mode);
// By the data source's flags.
ExRightsMode CurrentExRightsMode();

// The password-change request the quote server reads.
#pragma pack(push, 1)
struct ChangePasswordRequest {
    uint16_t type;
    uint8_t serial;
    uint8_t reserved1;
    uint32_t requesterKey;
    uint8_t reserved2[8];
    uint16_t count;
    uint8_t reserved3[2];
    uint8_t block[192];
    uint8_t reserved4[16];
};
#pragma pack(pop)
static_assert(sizeof(ChangePasswordRequest) == 228);
ChangePasswordRequest BuildChangePasswordRequest(uint8_t serial, uint32_t requesterKey, const uint8_t* block);

// Deletes the first record of the code from the block file's bytes and
// replaces the file; records of codes the stock tables lack stay. False
// (and the file untouched) when it is unreadable, not a block file or
// lacks the code.
bool RemoveBlockMember(const std::string& path, const StockCode& code);

// Opens the report-analysis page with the report of a report-analysis row
// (30080 ... 30127) for the page's security; the report then takes the
// argument: -1 runs it with its own settings, or a record it reads.
void OpenReportAnalysis(UINT id, CWnd* page, LPARAM argument = -1);

// The update check's run counter (30231 sets it, 30226 runs once).
int32_t& UpdateCheckRunCounter();

// A web address of the application profile's [system]; empty leaves the
// command without an address, which the run log names.
std::string LinkSetting(const char* key);

// The keys of NewUrl.ini the web commands 30338-30342 open.
const char* NewUrlKeyOfCommand(UINT id);
