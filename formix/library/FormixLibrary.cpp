// libFormix.so: the seven flat exports over the library's core. Nothing
// throws across them.
#include "FeatureDialogTable.h"

#include <AlarmBlockRequests.h>
#include <AlarmBlockResources.h>
#include <ControlResources.h>
#include <EvaluationResources.h>
#include <FormixResources.h>
#include <FormixState.h>
#include <FormulaLibExports.h>
#include <RunLog.h>
#include <SelectionResources.h>

#include <exception>

#define FORMIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Registers the resources when the library loads; unloading deletes a
// manager left over and withdraws the resources.
struct FormixLifetime {
    FormixLifetime()
    {
        // Made before this object, the run log's path is destroyed after it:
        // a manager deleted below may still write the log.
        GetRunLogPath();
        RegisterFormixResources();
        InstallFeatureDialogs();
    }
    ~FormixLifetime()
    {
        // Every window and table of this library's memory goes before the
        // library does.
        ReleaseAlarmBlockWindows();
        KxUnregisterResources(&EvaluationResourceTable());
        KxUnregisterResources(&AlarmBlockResourceTable());
        KxUnregisterResources(&SelectionResourceTable());
        KxUnregisterResources(&FormixResourceTable());
        UnregisterControlResources();
    }
    CFormulaLibExports exports;
};
const FormixLifetime g_formix;

template <class Result, class Body>
Result Guarded(Result failed, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception& error) {
        ReportError(kFormixLogModule, ".\\Formix", __LINE__, error.what());
    } catch (...) {
        ReportError(kFormixLogModule, ".\\Formix", __LINE__, "unknown exception");
    }
    return failed;
}

}  // namespace

FORMIX_EXPORT LRESULT QuorOpenCompile(HWND host, int** show, int mode)
{
    return Guarded<LRESULT>(0, [&] { return CFormulaLibExports::OpenCompileWindow(host, show, mode); });
}

FORMIX_EXPORT int QuorCloseCompile(int)
{
    return Guarded<int>(0, [] {
        // The alarm manager saves its hits and leaves the host's watch while
        // the host still stands; at the library's unload it would be too late.
        ReleaseAlarmBlockWindows();
        return CFormulaLibExports::CloseCompileWindow();
    });
}

FORMIX_EXPORT LRESULT QuorOpenExpress(int command, ExpressRequest* request)
{
    return Guarded<LRESULT>(0, [&] { return CFormulaLibExports::OpenExpress(command, request); });
}

FORMIX_EXPORT CExpression* KxFindExpression(const char* name)
{
    return Guarded<CExpression*>(nullptr, [&] { return CFormulaLibExports::FindExpression(name); });
}

FORMIX_EXPORT CExpression* KxShowExpression(const char* name)
{
    return Guarded<CExpression*>(nullptr, [&] { return CFormulaLibExports::ShowExpression(name); });
}

FORMIX_EXPORT int QuorOnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<int>(0, [&] { return CFormulaLibExports::OnMessage(message, wParam, lParam); });
}

FORMIX_EXPORT void SetControlColor(int mode, const CSkinScheme* scheme)
{
    Guarded<int>(0, [&] {
        CFormulaLibExports::SetControlColor(mode, scheme);
        return 0;
    });
}
