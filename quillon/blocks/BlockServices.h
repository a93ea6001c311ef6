// What the block dialogs need of the windows around them and the block
// helpers they share. The shell installs the hooks at start-up; while a
// hook is missing the dialogs take the path they take without a page frame.
#pragma once

#include <MarketRecords.h>
#include <kxplat/Messages.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CListCtrl;
class CWnd;
struct DragDataRecord;
struct PageItem;

struct BlockHostHooks {
    // The active page frame (GetActiveChildFrame), or null.
    std::function<CWnd*()> activeChildFrame;
    // The securities of the rows the current page's report table shows.
    std::function<std::vector<StockCodeInfo*>()> pageTableStocks;
    // The current security of the active page frame's current page view.
    std::function<StockCodeInfo*()> currentPageStock;
    // Overlays the security on the current chart page; false without one.
    std::function<bool(StockCodeInfo* stock)> overlayStock;
    // The keyboard wizard's key filter (OpenKeyboardWizard); 0 when it did
    // not open.
    std::function<LRESULT(CWnd* window, MSG* message)> openKeyboardWizard;
    // Rebuilds the program's watch-list codes.
    std::function<void()> reloadSelfSelectedCodes;
};

BlockHostHooks& GetBlockHostHooks();

namespace blocks {

inline constexpr char kAllBlocksGroup[] = "全部板块";
inline constexpr char kNoticeTitle[] = "提示";
inline constexpr int kMaxBlockNameBytes = 32;
// "DOWNLOAD_KX_MESSAGE" wParam after a block was created, deleted or renamed.
inline constexpr WPARAM kUserBlocksChanged = 2;
// "Compile Drag Data" wParam that opens a security, and one that shows a block.
inline constexpr WPARAM kOpenSecurity = 0x1000;
inline constexpr WPARAM kShowBlockQuotes = 4101;
// "Compile Data" codes of a block choice and of the range exchange.
inline constexpr WPARAM kBlockChosen = 2;
inline constexpr WPARAM kRangeDelivered = 1;
inline constexpr WPARAM kRangeAsked = 3;

CWnd* ActiveChildFrame();

// A block name becomes a member file name and a key of the definition
// files: one safe file-name component, no "=" and no leading "[".
bool IsAcceptableBlockName(const std::string& name);
// The refusal box of such a name.
void WarnUnacceptableBlockName(CWnd* owner);

// The known members of a block's member file, in file order; nothing for an
// empty name, a missing file or one that does not start with 888.
std::vector<StockCodeInfo*> ReadBlockStocks(const std::string& name);
// The stock records of one market type (a sub-market).
std::vector<StockCodeInfo*> StocksOfMarketType(uint16_t marketType);
// The securities of a page entry, from the page frame's securities service.
std::vector<StockCodeInfo*> StocksOfPageItem(const PageItem& item);

struct Classification {
    std::string name;  // trimmed
    uint16_t marketType = 0;
};
// Every sub-market with a name and securities, in the order of the market
// map, leaving out the block market 0x1400 and the class 0xF000; with a
// class filter only the markets of that class.
std::vector<Classification> ListClassifications(uint16_t classFilter);

// "DOWNLOAD_KX_MESSAGE" (2, 0) to the active page frame.
void NotifyUserBlocksChanged();
// "Compile Drag Data" to the active page frame; 0 without one.
LRESULT SendDragDataToFrame(WPARAM kind, DragDataRecord& record);

// The column group of a block in the application profile, and its writer.
std::string ReadBlockColumnGroup(const std::string& block);
void WriteBlockColumnGroup(const std::string& block, const std::string& group);

// Removes every record of the code from a member file that starts with 888;
// the other records stay, known to the stock tables or not.
bool RemoveBlockMember(const std::string& name, const StockCode& code);

// The block-file operation of the block services (CPublicData::SaveBlock).
int UpdateBlockFile(const std::string& name, int operation, const std::vector<StockCodeInfo*>* stocks,
                    const std::string& category, bool systemFile);

// The security's name cut to n bytes, never splitting a character.
std::string NameCut(const StockCodeInfo& stock, size_t bytes);

// List helpers of the dialogs: one column as wide as the list (so rows show
// their text), a row selected, focused and scrolled into view, the selected
// row, and the non-empty key names of a section (section names for null).
void PrepareColumn(CListCtrl& list);
void SelectRow(CListCtrl& list, int row);
int SelectedRow(const CListCtrl& list);
std::vector<std::string> KeysOf(const char* section, const std::string& file);

}  // namespace blocks
