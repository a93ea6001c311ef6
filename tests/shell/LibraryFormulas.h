// The formula library's formulas and indicator picker as journeys meet them.
#pragma once

#include <Expression.h>
#include <ExpressionMap.h>
#include <PublicData.h>

#include <kxplat/Window.h>

#include <string>

namespace kxshelltest {

// A formula of the library's tree as a fresh install has it.
inline CExpression* LibraryFormula(const char* name)
{
    CValue* value = nullptr;
    if (!GetPublicData()->m_pFormulaMap->LookupExpression(name, 1, value))
        return nullptr;
    auto* expression = dynamic_cast<CExpValue*>(value);
    return expression ? expression->GetFormula() : nullptr;
}

// The library's indicator picker in front: its caption is the asker's
// ("请选择技术指标", "请选择添加技术指标"), or its own.
inline CWnd* ActivePicker()
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    std::string caption;
    if (active)
        active->GetWindowText(caption);
    const bool asked = caption.rfind("请选择", 0) == 0 && caption.find("技术指标") != std::string::npos;
    return asked || caption.rfind("选择指标", 0) == 0 ? active : nullptr;
}

}  // namespace kxshelltest
