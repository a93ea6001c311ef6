#include "OpenRequests.h"

#include "DlgFormulaEdit.h"
#include "DlgFormulaFind.h"
#include "DlgFormulaMan.h"
#include "DlgParamWizard.h"
#include "FormixState.h"
#include "FormulaTree.h"

#include <ExchangeRecords.h>
#include <Expression.h>

#include <array>

namespace open_requests {

struct TargetOfType {
    int32_t mask;
    int32_t value;
    FeatureDialog dialog;
};

// First match wins: the exact 0x900 types before the 0x900 family, which
// names nothing else.
constexpr std::array<TargetOfType, 13> kFeatureDialogs = {{
    {0xF00, 0x700, FeatureDialog::ConditionPicker},
    {0xF00, 0x800, FeatureDialog::ConditionPicker},
    {-1, 0x900, FeatureDialog::CombinedSelection},
    {-1, 0x910, FeatureDialog::ImportAtOnce},
    {-1, 0x920, FeatureDialog::IndicatorSelection},
    {-1, 0x930, FeatureDialog::IntelligentSelection},
    {-1, 0x950, FeatureDialog::SystemTest},
    {-1, 0x960, FeatureDialog::Optimizer},
    {0xF00, 0xA00, FeatureDialog::CombinedSelection2},
    {0xF00, 0xB00, FeatureDialog::BlockAnalysis},
    {0xF00, 0xC00, FeatureDialog::LinkageAnalysis},
    {0xF00, 0xD00, FeatureDialog::FormulaSearch},
    {0xF00, 0xE00, FeatureDialog::AlarmManager},
}};

constexpr int32_t kTargetMask = 0xF00;

LRESULT OpenFormulaWindow(CDlgFormulaMan& manager, ExpressRequest& request, bool parameters)
{
    auto* formula = static_cast<CExpression*>(request.pSecond);
    if (!formula)
        return 0;
    // Answered 1 even when the window cannot be made.
    if (CDlgParamWizard* window = parameters ? GetParamWizard2(&manager) : GetParamWizard(&manager)) {
        if (parameters)
            OpenParameterForm(*window, formula);
        else
            OpenUsageWindow(*window, formula);
    }
    return 1;
}

}  // namespace open_requests

std::map<FeatureDialog, FeatureDialogOpener>& FeatureDialogOpeners()
{
    static std::map<FeatureDialog, FeatureDialogOpener> openers;
    return openers;
}

std::optional<FeatureDialog> FeatureDialogOfType(int32_t type)
{
    for (const auto& target : open_requests::kFeatureDialogs)
        if ((type & target.mask) == target.value)
            return target.dialog;
    if ((type & open_requests::kTargetMask) == 0x900)
        return std::nullopt;
    if ((type & 0xF000) == 0x1000)
        return FeatureDialog::AddToAlarm;
    return std::nullopt;
}

LRESULT OpenFeatureDialog(CWnd* caller, ExpressRequest& request)
{
    const std::optional<FeatureDialog> dialog = FeatureDialogOfType(request.requestType);
    if (!dialog)
        return 0;
    const auto opener = FeatureDialogOpeners().find(*dialog);
    return opener != FeatureDialogOpeners().end() && opener->second ? opener->second(caller, request) : 0;
}

LRESULT OpenExpressRequest(int, ExpressRequest& request)
{
    CDlgFormulaMan* manager = Formix().manager;
    if (!manager)
        return 0;
    const int32_t type = request.requestType;
    switch (type & open_requests::kTargetMask) {
    case 0x100:
        manager->SendMessage(CDlgFormulaMan::kTreeNotify, 2, reinterpret_cast<LPARAM>(request.pSecond));
        return 0;
    case 0x200: return open_requests::OpenFormulaWindow(*manager, request, false);
    case 0x300: return open_requests::OpenFormulaWindow(*manager, request, true);
    case 0x400:
        return reinterpret_cast<LRESULT>(
            manager->OpenEmbeddedTree(static_cast<CWnd*>(request.pSecond), type, request.extra1));
    case 0x500:
    case 0x600: return 0;  // the keyboard popup is not made here yet
    case 0xF00: return reinterpret_cast<LRESULT>(OpenNewFormula(*manager, 1, 12));
    default: break;
    }
    if (type == 0x2000) {
        manager->SaveTrees();
        return 0;
    }
    if (type == 0x3000)
        return 0;
    return OpenFeatureDialog(manager, request);
}

void InstallOpenRequestSeams()
{
    Seams().openExpress = OpenExpressRequest;
    FeatureDialogOpeners()[FeatureDialog::FormulaSearch] = [](CWnd*, ExpressRequest&) -> LRESULT {
        CreateFormulaFind(0xFFFF, CWnd::FromHandle(Formix().hostWindow));
        return 0;
    };
}
