// Windows the page frames share: the main window's navigation bar, the two
// process-wide modeless analysis dialogs, the text-input prompt and the
// unit-split items of a view's context menu. The client teardown releases
// them (ReleaseSharedWindows).
#pragma once

#include <kxplat/Types.h>

#include <string>
#include <vector>

class CDialogBar;
class CPageFrame;
class CQuorMenu;
class CWnd;
class StockCodeInfo;
class SharedAnalysisDialog;

constexpr unsigned kNavigationBarId = 4112;
constexpr unsigned kNavigationBarTemplate = 30848;
constexpr unsigned kNavigationBarStyle = 0x1408;
constexpr int kFormulaTreeItem = 2;
constexpr int kShowCommand = 5;  // SW_SHOW

// The bar, made for the main frame when create is set; null otherwise.
CDialogBar* GetNavigationBar(bool create);
CWnd* GetNavigationBarItem(int item);
// Fills the folders the first time; shows the bar for command 5, hides it
// otherwise. 1 when the main frame laid it out.
int ShowNavigationBar(int showCommand);

SharedAnalysisDialog* ShowBlockIncludeDialog(const StockCodeInfo* stock, CPageFrame* frame);
SharedAnalysisDialog* ShowUniteAnalysisDialog(CPageFrame* frame);

// The entered text after OK, else empty; a name in the list is refused, the
// style flags go to the edit (ES_NUMBER: digits only, ES_PASSWORD: masked).
std::string PromptInputText(const std::string& title, const std::string& prompt, const std::string& defaultText,
                            const std::vector<std::string>* namesInUse = nullptr, DWORD styleFlags = 0);

struct UnitSplitMenuRequest {
    CQuorMenu* menu = nullptr;
    CWnd* view = nullptr;
    int flag = 0;  // 0: only for a linked view whose page allows it
};
constexpr unsigned kUnitSplitMenuResource = 26012;
// Appends "窗口操作" (and "插入内容") when the unit split is permitted; 1
// when items were added.
int AppendUnitSplitMenu(const UnitSplitMenuRequest& request);

// Hands the security to the chart objects of every view of the frame's page
// document; 0 without one.
int BroadcastToPageViews(CPageFrame* frame, const StockCodeInfo* stock);

// The client teardown's part.
void ReleaseSharedWindows();

// [拆分许可] "不许可" of Setting\JovixStar.ini is present and 0.
bool IsUnitSplitPermitted();
