// A stand-in of the formula library: the seven exports, each call written to
// the call log. Built a second time without
// KxFindExpression.
#include <FormixExports.h>
#include <KeyboardEntries.h>

#include "FakeCallLog.h"

#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using fakecalls::Report;
constexpr int32_t kImportAtOnceRequest = 0x910;
constexpr int32_t kSystemTestRequest = 0x950;
constexpr int32_t kOptimizerRequest = 0x960;
// Built when the library loads and destroyed when it unloads, so "loaded" stands in the log before
// the line of any export.
fakecalls::LifetimeReport g_lifetime;

// Upper-case digits without a prefix: 0x910 is logged as "910". Sixteen characters hold the eight
// digits of a 32-bit value and the terminator.
std::string Hex(unsigned value)
{
    char text[16];
    snprintf(text, sizeof text, "%X", value);
    return text;
}

// Builds the tail of the OpenExpress line; a request type outside the branches gives an empty
// tail. The casts are unchecked: the request type, and for keyboard lists the command as well,
// decides what pObject and pSecond are read as, so a new branch must match what the caller stores
// there.
std::string DescribeRequest(int command, const ExpressRequest& request)
{
    std::string text;
    if (request.requestType == kKeyboardListRequest && command == kKeyboardMarkets) {
        for (const KeyboardEntry& entry : *static_cast<KeyboardEntryList*>(request.pObject))
            text += " " + Hex(entry.marketKey);
    } else if (request.requestType == kKeyboardListRequest && command == kKeyboardPageHotKeys) {
        text += " pages " + std::to_string(static_cast<KeyboardHotKeyList*>(request.pObject)->size());
    } else if (request.requestType == kKeyboardWizardRequest) {
        const auto* place = static_cast<const KeyboardWizardPlace*>(request.pSecond);
        text += std::string(" '") + static_cast<const char*>(request.pObject) + "' flags " + Hex(place->flags) +
                (place->owner ? " owned" : " placed");
    } else if (request.requestType == kSystemTestRequest || request.requestType == kOptimizerRequest) {
        text += request.pSecond ? " slot" : " no slot";
    } else if (request.requestType == kImportAtOnceRequest) {
        const auto* file = static_cast<const FormulaImportRequest*>(request.pSecond);
        // A null pSecond is logged as " no file" and not read.
        text += file ? " '" + file->path + "' flags " + Hex(file->flags) : std::string(" no file");
    }
    return text;
}

}  // namespace

FAKE_EXPORT LRESULT QuorOpenCompile(HWND host, int** show, int mode)
{
    Report("OpenCompile " + std::to_string(host.id) + (show ? " show " : " hidden ") + std::to_string(mode));
    return 1;
}

FAKE_EXPORT int QuorCloseCompile(int unused)
{
    Report("CloseCompile " + std::to_string(unused));
    return 0;
}

FAKE_EXPORT LRESULT QuorOpenExpress(int command, ExpressRequest* request)
{
    // A null request returns 0 and leaves no line in the log; any other is logged and answered
    // with 5.
    if (!request)
        return 0;
    Report("OpenExpress " + std::to_string(command) + " " + Hex(request->requestType) +
           DescribeRequest(command, *request));
    return 5;
}

#ifndef FAKE_FORMIX_WITHOUT_FIND
// Left out when FAKE_FORMIX_WITHOUT_FIND is defined, so that build has no such symbol to look up.
FAKE_EXPORT CExpression* KxFindExpression(const char* name)
{
    Report(std::string("FindExpression ") + name);
    static char expression;  // an address to hand back; never used as a formula
    return reinterpret_cast<CExpression*>(&expression);
}
#endif

// Answers null and writes no line, so a call to it leaves no trace in the log.
FAKE_EXPORT CExpression* KxShowExpression(const char*) { return nullptr; }

FAKE_EXPORT int QuorOnMessage(UINT, WPARAM wParam, LPARAM)
{
    Report("OnMessage " + std::to_string(wParam));
    return 9;
}

FAKE_EXPORT void SetControlColor(int mode, const CSkinScheme*) { Report("SetControlColor " + std::to_string(mode)); }
