#include "FeatureDialogTable.h"

#include <EvaluationDialogs.h>
#include <OpenRequests.h>
#include <SelectionDialogs.h>

#include <array>

namespace {

struct FeatureDialogRow {
    FeatureDialog dialog;
    LRESULT (*open)(CWnd* caller, ExpressRequest& request);
};

// The import (0x910) and the formula search (0xD00) belong to the manager,
// which registers them itself.
constexpr std::array<FeatureDialogRow, 11> kFeatureDialogRows = {{
    {FeatureDialog::ConditionPicker, OpenSelectionRequest},
    {FeatureDialog::CombinedSelection, OpenSelectionRequest},
    {FeatureDialog::CombinedSelection2, OpenSelectionRequest},
    {FeatureDialog::IndicatorSelection, OpenSelectionRequest},
    {FeatureDialog::IntelligentSelection, OpenSelectionRequest},
    {FeatureDialog::SystemTest, OpenSystemTestSheet},
    {FeatureDialog::Optimizer, OpenTradingOptimizer},
    {FeatureDialog::BlockAnalysis, OpenAlarmBlockRequest},
    // The library's own linked-analysis window, for callers of the open
    // export: the program's menu opens a linkage window of its own, with
    // the quotes this one does not compute.
    {FeatureDialog::LinkageAnalysis, OpenAlarmBlockRequest},
    {FeatureDialog::AlarmManager, OpenAlarmBlockRequest},
    {FeatureDialog::AddToAlarm, OpenAlarmBlockRequest},
}};

}  // namespace

void InstallFeatureDialogs()
{
    for (const FeatureDialogRow& row : kFeatureDialogRows)
        FeatureDialogOpeners()[row.dialog] = row.open;
}
