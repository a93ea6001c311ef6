#include "EvaluationDialogs.h"

#include "DlgExchOptimize.h"
#include "SheetExchMain.h"

#include <DlgFormulaMan.h>
#include <FormixState.h>
#include <FormulaTree.h>
#include <RunLog.h>

#include <exception>
#include <string>

namespace evaluation_dialogs {

constexpr int kTradingSystemKind = 4;
constexpr uint32_t kFolderFlag = 0x10;

// The trading-system tree in its order, groups as folders; the recycle bin
// holds nothing to test.
void CollectEntries(const CFormulaTree& tree, HTREEITEM item, std::vector<ExchFormulaListEntry>& entries)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        if (tree.IsInRecycleBin(item))
            continue;
        const FormulaTreeItem* record = tree.RecordOf(item);
        if (record && record->IsFormula())
            entries.push_back({0, record->GetExpression()});
        else
            entries.push_back({kFolderFlag, nullptr});
        CollectEntries(tree, tree.GetChildItem(item), entries);
    }
}

std::vector<ExchFormulaListEntry> TradingSystems()
{
    std::vector<ExchFormulaListEntry> entries;
    const CDlgFormulaMan* manager = GetFormulaMan();
    if (const CFormulaTree* tree = manager ? manager->GetTreeByType(kTradingSystemKind) : nullptr)
        CollectEntries(*tree, tree->GetRootItem(), entries);
    return entries;
}

}  // namespace evaluation_dialogs

LRESULT OpenSystemTestSheet(CWnd* caller, ExpressRequest&)
{
    try {
        CSheetExchMain sheet(caller);
        sheet.Calc().SetHostWindow(Formix().hostWindow);
        return sheet.DoModal();
    } catch (const std::exception& error) {
        WriteRunLog(std::string("交易系统 other Exception: ") + error.what());
        return 0;
    }
}

LRESULT OpenTradingOptimizer(CWnd* caller, ExpressRequest&)
{
    CDlgExchOptimize dialog(caller, Formix().hostWindow, evaluation_dialogs::TradingSystems());
    return dialog.DoModal();
}
