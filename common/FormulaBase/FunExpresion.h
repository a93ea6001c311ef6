// A built-in function of the formula language: id, name, parameter count,
// handler, and its help texts from FunctionHelp.cfg.
#pragma once

#include "Value.h"

#include <functional>
#include <string>

// Fills result (or puts an array into param and returns the series marker);
// setting *code to 0 or more makes the call evaluate to the invalid value.
using BuiltinHandler = SeriesValue* (*)(SeriesValue* result, CExpression* formula, FunArgList* args,
                                        CalcParam* param, int32_t* code);

// Category of a function id (0 for ids without one).
int32_t FunctionCategoryOfId(uint16_t id);

class CFunExpresion : public CValue {
    DECLARE_DYNCREATE(CFunExpresion)
public:
    enum SearchFlags : uint32_t { kSearchName = 0x200, kSearchDescription = 0x400, kSearchHelp = 0x800 };

    CFunExpresion() : CFunExpresion(0, {}, 0, nullptr) {}
    CFunExpresion(uint16_t id, const std::string& name, int16_t paramCount, BuiltinHandler handler);
    ~CFunExpresion() override;

    std::string GetHelpText() override;
    int Find(const std::string& text, uint32_t searchFlags, std::string& out) override;
    virtual int SetParamCount(int16_t n);
    virtual int SetName(const char* name);
    virtual void LoadHelp();

    std::string GetName() const { return m_name ? *m_name : std::string(); }
    std::string GetHelp();
    // The insertion text for the editor; returns where the caret goes.
    int32_t FormatHelp(std::string& out);
    // Calls the handler; returns its result code (0 without handler).
    int32_t Call(CExpression* formula, FunArgList* args, CalcParam* param, double& number);

    uint16_t GetId() const { return m_id; }
    int32_t GetCategory() const { return m_category; }
    int16_t GetParamCount() const { return m_paramCount; }
    BuiltinHandler GetHandler() const { return m_handler; }

private:
    std::string ReadHelpKey(const std::string& suffix) const;

    uint16_t m_id;
    int32_t m_category;
    std::string* m_name = nullptr;
    int16_t m_paramCount;
    std::string* m_help = nullptr;
    std::string* m_description = nullptr;
    BuiltinHandler m_handler;
};

// Reads one key of the help texts (section = function name). Unbound, the
// texts come from FunctionHelp.cfg in the settings folder; a missing file
// gives empty texts.
using FunctionHelpReader = std::function<std::string(const std::string& section, const std::string& key)>;
void SetFunctionHelpReader(FunctionHelpReader reader);
