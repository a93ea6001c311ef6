// Compile and evaluation errors: the record, the process-wide list the
// compiler and the evaluator fill, and the message table.
#pragma once

#include <kxplat/Types.h>

#include <functional>
#include <string>
#include <vector>

enum CompileErrorCode : int32_t {
    kErrEmptyNode = -1000,
    kErrDivideByZero = -1001,
    kErrUnknown = -1002,
    kErrUndefinedAtEval = -1003,
    kErrDomain = -1004,
    kErrCopyFailed = -1007,
    kErrNoFunction = -1009,
    kErrNameNotFound = -1010,
    kErrIncompleteCompare = -1011,
    kErrBadArguments = -1012,
    kErrUnrecognised = -1013,
    kErrPlusRight = -1014,
    kErrMinusRight = -1015,
    kErrTimesRight = -1016,
    kErrDivideRight = -1017,
    kErrPowerRight = -1018,
    kErrCloseBracket = -1021,
    kErrAbsRight = -1023,
    kErrCompareRight = -1024,
    kErrCommaRight = -1025,
    kErrOrRight = -1026,
    kErrAndRight = -1027,
    kErrAssignRight = -1028,
    kErrOutputRight = -1029,
    kErrNotRight = -1030,
    kErrDeclaredTwice = -1031,
    kErrNameless = -1032,
    kErrComment = -1033,
    kErrNoExpression = -1034,
    kErrQuote = -1036,
    kErrReference = -1037,
    kErrPeriod = -1038,
    kErrTooDeep = -1039,
};

// The message compile view of the formula editor receives for each new error
// (WM_USER + 101, the CompileError in lParam).
inline constexpr UINT kCompileErrorMessage = 0x0400 + 101;

class CompileError {
public:
    CompileError(int32_t code, int32_t position, int32_t endPosition,
                 const std::string& message = {}, const std::string& detail = {});
    CompileError(const CompileError&) = delete;
    CompileError& operator=(const CompileError&) = delete;
    ~CompileError();

    std::string GetMessage() const { return m_message ? *m_message : std::string(); }
    std::string GetDetail() const { return m_detail ? *m_detail : std::string(); }

    int32_t code;
    int32_t position;     // -1 when none
    int32_t endPosition;  // -1 when none

private:
    std::string* m_message = nullptr;
    std::string* m_detail = nullptr;
};

// Appends the error (taking ownership), telling the error window first.
void AddCompileError(CompileError* error);
void AddCompileError(int32_t code, int32_t position, int32_t endPosition, const std::string& message = {});
void FreeCompileErrors();
int32_t GetCompileErrorCount();
const CompileError* GetCompileError(int32_t i);

// The error window: the formula manager binds it to the compile view, which is
// then sent kCompileErrorMessage for each error; the notifier delivers it.
using CompileErrorNotifier = std::function<void(HWND window, CompileError* error)>;
void SetErrorWindow(HWND window);
HWND GetErrorWindow();
void SetCompileErrorNotifier(CompileErrorNotifier notifier);

// The message text of an error code; empty for codes without one.
std::string GetCompileErrorText(int32_t code);
