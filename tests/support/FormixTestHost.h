// A host of the formula library as the program is one: a window that answers
// "Compile Data" code 0 with its shared object array (its own three maps, a
// spy notification callback, the allocation hooks) and records the "Compile
// Data", "Compile Drag Data" and "Compile Update Data" messages it receives.
// Header-only: it builds on the formula engine, which the shared support
// library itself does not link.
#pragma once

#include <Expression.h>
#include <ExpressionMap.h>
#include <FormixExports.h>
#include <RegisteredMessages.h>
#include <TypedObject.h>
#include <Value.h>
#include <kxplat/Window.h>

#include <memory>
#include <utility>
#include <vector>

class FormixTestHost : public CWnd {
public:
    struct Notice {
        CValue* entry;
        int flag;
        CExpression* formula;
        int code;
    };

    // entries: how many entries of the shared array the host answers with.
    explicit FormixTestHost(size_t entries = kSharedObjectCount) : m_entries(entries)
    {
        m_shared.assign(kSharedObjectCount, nullptr);
        m_shared[kSharedFormulaMap] = formulas.get();
        m_shared[kSharedNamedValueMap] = namedValues.get();
        m_shared[kSharedFunctionMap] = functions.get();
        m_shared[kSharedNotify] = reinterpret_cast<void*>(&FormixTestHost::Notify);
        m_shared[kSharedAlloc] = reinterpret_cast<void*>(&AllocTypedObject);
        m_shared[kSharedFree] = reinterpret_cast<void*>(&FreeTypedObject);
        m_shared[kSharedNameMap] = &m_nameMap;
        m_shared.resize(entries);
        Notices().clear();
    }
    ~FormixTestHost() override
    {
        if (m_hWnd)
            DestroyWindow();
        for (auto* map : {formulas.get(), namedValues.get(), functions.get()})
            if (map)
                FreeExpressionMap(map, false);
    }

    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "宿主", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480),
                        nullptr, 0);
    }

    // Stores a formula in the host's formula map under its key; the text is
    // its full name and its description, as the shipped formulas have it.
    CExpValue* AddFormula(const std::string& name, uint8_t kind, const std::string& fullName = {},
                          uint32_t flags = 0)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(kind);
        formula->SetFullName(fullName);
        formula->SetDescription(fullName);
        formula->SetSource("CLOSE;");
        formula->SetFlag(flags);
        auto* value = new CExpValue(formula);
        formulas->SetAt(formula->GetKeyName(), value);
        return value;
    }

    // A library that deletes the maps themselves (open mode 1) takes them over.
    void HandMapsOver()
    {
        (void)formulas.release();
        (void)namedValues.release();
        (void)functions.release();
    }

    static std::vector<Notice>& Notices()
    {
        static std::vector<Notice> notices;
        return notices;
    }
    static int Notify(CValue* entry, int flag, CExpression* formula, int code)
    {
        Notices().push_back({entry, flag, formula, code});
        return 0;
    }

    std::unique_ptr<CExpressionMap> formulas = std::make_unique<CExpressionMap>();
    std::unique_ptr<CExpressionMap> namedValues = std::make_unique<CExpressionMap>();
    std::unique_ptr<CExpressionMap> functions = std::make_unique<CExpressionMap>();
    std::vector<std::pair<WPARAM, LPARAM>> compileData;
    std::vector<std::pair<WPARAM, LPARAM>> dragData;
    std::vector<std::pair<WPARAM, LPARAM>> updateData;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileData) {
            compileData.emplace_back(wParam, lParam);
            return wParam == 0 ? reinterpret_cast<LRESULT>(&m_shared) : 0;
        }
        if (message == g_msgCompileDragData) {
            dragData.emplace_back(wParam, lParam);
            return 0;
        }
        if (message == g_msgCompileUpdateData) {
            updateData.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    size_t m_entries;
    SharedObjectArray m_shared;
    void* m_nameMap = nullptr;
};
