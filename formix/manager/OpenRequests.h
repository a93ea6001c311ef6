// What the host asks of the library through QuorOpenExpress besides the
// manager: a formula in the editor, its usage or parameter window, a formula
// tree in a host window, a new indicator, saving the trees, and the feature
// dialogs of the selection and test parts, which register their openers.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class CWnd;
struct ExpressRequest;

// The feature dialogs a request type can name.
enum class FeatureDialog {
    ConditionPicker,       // 0x700, 0x800
    CombinedSelection,     // 0x900
    ImportAtOnce,          // 0x910
    IndicatorSelection,    // 0x920
    IntelligentSelection,  // 0x930
    SystemTest,            // 0x950
    Optimizer,             // 0x960
    CombinedSelection2,    // 0xA00
    BlockAnalysis,         // 0xB00
    LinkageAnalysis,       // 0xC00
    FormulaSearch,         // 0xD00
    AlarmManager,          // 0xE00
    AddToAlarm,            // 0x1000 family
};

// Opens a feature dialog for the request with the caller as parent and
// returns what the request answers.
using FeatureDialogOpener = std::function<LRESULT(CWnd* caller, ExpressRequest& request)>;
// The openers by dialog; a dialog without one opens nothing (result 0).
std::map<FeatureDialog, FeatureDialogOpener>& FeatureDialogOpeners();
// The dialog a request type names; none for the other 0x900 types and
// for types without a dialog.
std::optional<FeatureDialog> FeatureDialogOfType(int32_t type);
LRESULT OpenFeatureDialog(CWnd* caller, ExpressRequest& request);

// QuorOpenExpress once the manager exists.
LRESULT OpenExpressRequest(int command, ExpressRequest& request);
// Points the manager's QuorOpenExpress seam here; the search opener is ours.
void InstallOpenRequestSeams();
