/*
 * Collects compile errors in a list per thread and maps error codes to message texts.
 * AddCompileError makes the list on first use, tells the notifier if a window and a notifier are
 * set, and then takes ownership of the error. Readers see the errors of their own thread until
 * FreeCompileErrors drops them. The window and the notifier are shared by all threads, and the
 * notifier is called on the thread that adds the error.
 */
#include "CompileError.h"

#include <memory>

namespace {
// Per thread: the calculation threads compile their formula copies while the
// GUI thread compiles and reads its own errors.
thread_local std::unique_ptr<std::vector<std::unique_ptr<CompileError>>> g_errors;
HWND g_errorWindow;
CompileErrorNotifier g_notifier;

// Empty text is kept as a null pointer, so users of the two members must test them first.
std::string* NewErrorText(const std::string& text)
{
    return text.empty() ? nullptr : new std::string(text);
}
}  // namespace

CompileError::CompileError(int32_t c, int32_t pos, int32_t end, const std::string& message, const std::string& detail)
    : code(c), position(pos), endPosition(end), m_message(NewErrorText(message)), m_detail(NewErrorText(detail))
{
}

CompileError::~CompileError()
{
    delete m_message;
    delete m_detail;
}

void AddCompileError(CompileError* error)
{
    if (!error)
        return;
    if (!g_errors)
        g_errors = std::make_unique<std::vector<std::unique_ptr<CompileError>>>();
    // The notifier runs before the error is stored, so the count does not include it yet. It must
    // not delete the error, which the list takes over next.
    if (g_errorWindow && g_notifier)
        g_notifier(g_errorWindow, error);
    g_errors->emplace_back(error);
}

void AddCompileError(int32_t code, int32_t position, int32_t endPosition, const std::string& message)
{
    AddCompileError(new CompileError(code, position, endPosition, message));
}

// Pointers obtained from GetCompileError on this thread are invalid afterwards.
void FreeCompileErrors()
{
    if (!g_errors)
        return;
    while (!g_errors->empty())
        g_errors->pop_back();
    g_errors.reset();
}

int32_t GetCompileErrorCount()
{
    return g_errors ? int32_t(g_errors->size()) : 0;
}

const CompileError* GetCompileError(int32_t i)
{
    return i >= 0 && i < GetCompileErrorCount() ? (*g_errors)[size_t(i)].get() : nullptr;
}

void SetErrorWindow(HWND window) { g_errorWindow = window; }
HWND GetErrorWindow() { return g_errorWindow; }
void SetCompileErrorNotifier(CompileErrorNotifier notifier) { g_notifier = std::move(notifier); }

std::string GetCompileErrorText(int32_t code)
{
    static const char* const messages[] = {
        "",                      // -1000
        "被 0 除",
        "未知错误",
        "变量未定义",
        "log 参数错",
        "变量已经存在",
        "函数已经存在",
        "操作单元复制失败",
        "无效变量",
        "函数不存在",
        "变量不存在",            // -1010
        "操作符错误",
        "函数参数错误",
        "不能识别的字符",
        "+加号右边错误",
        "-减号右边错误",
        "+乘号右边错误",
        "-除号右边错误",
        "^乘方右边错误",
        "(左括号错误",
        "",                      // -1020
        ")右括号错误",
        "| |绝对值左边错误",
        "| |绝对值右边错误",
        "逻辑操作符右边错误(< > = == >= <= <> !=)",
        "逗号右边错误",
        "or || 逻辑或右边错误",
        "and && 逻辑并且右边错误",
        ":=赋值表达式右边错误",
        ":绘图操作符右边错误",
        "!取反右边错误",         // -1030
        "标识符已经存在",
        "标识符未定义",
        "注释错误/**/ //",
        "至少需要一个表达式",
        "至少需要一个绘图表达式",
        "缺少引用符号",
        "缺少引用参数",
        "不能识别的周期",        // -1038
        "表达式过长或嵌套过深",
    };
    // Codes count down from -1000, so -1013 gives index 13. The position in the table is the code,
    // so new messages belong at the end. Codes outside the table give an empty text.
    const int32_t index = -1000 - code;
    if (index < 0 || index >= int32_t(std::size(messages)))
        return {};
    return messages[index];
}
