#include "SelectionDialogs.h"

#include "AlarmBlockRequests.h"
#include "DlgConditionSelStock.h"
#include "DlgIndicatorSelStock.h"
#include "DlgIntelligentSelStock.h"
#include "DlgSelectCondition.h"
#include "SelectionResources.h"

#include <ExchangeRecords.h>
#include <FormixState.h>

namespace selection_dialogs {

CWnd* HostParent(const ExpressRequest& request)
{
    const HWND host = request.extra2 ? HWND(uint32_t(request.extra2)) : Formix().hostWindow;
    return host ? CWnd::FromHandle(host) : nullptr;
}

// The request's result field names where the program keeps its current
// selection dialog: the dialog is kept there while it runs.
template <class Dialog>
LRESULT RunPublished(Dialog& dialog, ExpressRequest& request)
{
    auto* slot = static_cast<CWnd**>(request.pSecond);
    if (slot)
        *slot = &dialog;
    const LRESULT result = dialog.DoModal();
    // A dialog may hand the slot on to what receives its run's reports.
    if (slot && *slot == &dialog)
        *slot = nullptr;
    return result;
}

}  // namespace selection_dialogs

using namespace selection_dialogs;

bool OpenSelectionDialog(ExpressRequest& request, LRESULT& result)
{
    RegisterSelectionResources();
    const int32_t type = request.requestType;
    const int32_t target = type & 0xF00;
    CWnd* parent = HostParent(request);
    if (target == 0x700 || target == 0x800) {
        CDlgSelectCondition picker(parent, &request);
        result = picker.DoModal();
    } else if (type == 0x900 || target == 0xA00) {
        CDlgConditionSelStock dialog(parent, &request,
                                     target == 0xA00 ? CDlgConditionSelStock::kRankingMode
                                                     : CDlgConditionSelStock::kSelectionMode);
        result = RunPublished(dialog, request);
    } else if (type == 0x920) {
        CDlgIndicatorSelStock dialog(parent, &request);
        result = RunPublished(dialog, request);
    } else if (type == 0x930) {
        CDlgIntelligentSelStock dialog(parent);
        result = RunPublished(dialog, request);
    } else {
        return false;
    }
    return true;
}

LRESULT OpenSelectionRequest(CWnd*, ExpressRequest& request)
{
    LRESULT result = 0;
    OpenSelectionDialog(request, result);
    return result;
}

LRESULT OpenAlarmBlockRequest(CWnd* caller, ExpressRequest& request)
{
    bool handled = false;
    return OpenAlarmBlockFeature(request.requestType, caller, handled);
}
