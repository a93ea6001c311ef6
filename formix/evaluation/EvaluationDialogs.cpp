#include "EvaluationDialogs.h"

#include "SheetExchMain.h"

#include <FormixState.h>
#include <OpenRequests.h>
#include <RunLog.h>

#include <exception>
#include <string>

void InstallEvaluationDialogs()
{
    FeatureDialogOpeners()[FeatureDialog::SystemTest] = [](CWnd* caller, ExpressRequest&) -> LRESULT {
        try {
            CSheetExchMain sheet(caller);
            sheet.Calc().SetHostWindow(Formix().hostWindow);
            return sheet.DoModal();
        } catch (const std::exception& error) {
            WriteRunLog(std::string("交易系统 other Exception: ") + error.what());
            return 0;
        }
    };
}
