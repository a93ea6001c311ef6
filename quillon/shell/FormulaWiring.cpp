#include "FormulaWiring.h"

#include "CutPageCommands.h"
#include "FormixModule.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "MainCommands.h"

#include <CalcRouting.h>
#include <FieldGroups.h>
#include <FormulaAlarmHost.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <ReportFieldDictionary.h>
#include <SharedObjectArray.h>
#include <SharedObjects.h>
#include <TypedHooks.h>
#include <TypedObject.h>

namespace formula_wiring {

constexpr int32_t kReportAnalysisPage = 26024;
constexpr UINT kAlarmSystemCommand = 30079;

// The report of the report-analysis page, opened (and activated) when missing.
CWnd* AnalysisReport()
{
    CKxChildFrame* frame = shellpages::OpenPageByType(kReportAnalysisPage, TRUE);
    CWnd* page = frame ? frame->GetCurrentCutPage() : nullptr;
    return page && IsWindowOfClass(page, "CViewReportAnalysis") ? CutPageGrid(page) : nullptr;
}

// "预警系统": the status window stops its alarm blink, then the formula
// library shows its alarm manager.
int OpenAlarmSystem(CKxChildFrame&)
{
    SendAlarmNotice(kAlarmNoticeStop);
    ExpressRequest request(kAlarmManagerRequest);
    CallOpenExpress(0, &request);
    return 1;
}

// The report field groups as the library reads them, copied from the
// program's dictionary once it is built.
ReportFieldGroupMap& LentFieldGroups()
{
    static ReportFieldGroupMap groups;
    return groups;
}

// The host's data-name map: the program keeps none, so the slot holds null.
void*& DataNameMapSlot()
{
    static void* map = nullptr;
    return map;
}

}  // namespace formula_wiring

void LendReportFieldGroups()
{
    using namespace formula_wiring;
    ReportFieldGroupMap& lent = LentFieldGroups();
    lent.clear();
    for (const ReportFieldGroup* group : GetReportFieldDictionary().GetGroups()) {
        ReportFieldNames& names = lent[group->GetName()];
        for (const ReportFieldId id : group->GetOrderedIds())
            if (const ReportFieldDef* field = group->Find(id))
                names[uint16_t(id)] = field->name;
    }
}

void CompleteSharedObjects()
{
    using namespace formula_wiring;
    // The library makes its series records with the program's allocator,
    // often before any chart of the program has computed a formula.
    RegisterFormulaValueAllocators();
    CPublicData* settings = GetPublicData();
    if (!settings)
        return;
    // The calculation threads compile their own copies of the formulas: the
    // program's engine resolves names in the maps it lends the library, where
    // the library puts its built-in functions.
    SetSharedMaps({settings->m_pFormulaMap.get(), settings->m_pNamedValueMap.get(), settings->m_pFunctionMap.get()});
    if (settings->m_sharedObjects.size() != kSharedCallerObjects)
        return;
    for (void* entry : {static_cast<void*>(&LentFieldGroups()), reinterpret_cast<void*>(&AllocTypedObject),
                        reinterpret_cast<void*>(&FreeTypedObject), static_cast<void*>(&DataNameMapSlot())})
        settings->m_sharedObjects.push_back(entry);
}

void WireFormulaServices()
{
    using namespace formula_wiring;
    GetCalcRoutingSeams().analysisReport = &AnalysisReport;
    CurrentMainCommandSeams().dialogs[kAlarmSystemCommand] = &OpenAlarmSystem;
}
