#include "FormixModule.h"

#include <FormixExports.h>

#include <new>

namespace {

template <class Fn>
Fn FormixEntry(FARPROC entry)
{
    return reinterpret_cast<Fn>(entry);
}

}  // namespace

CFormixModule* g_formixModule = new (std::nothrow) CFormixModule;

CFormixModule::~CFormixModule()
{
    if (m_module)
        FreeLibrary(m_module);
}

int CFormixModule::Load()
{
    if (m_module)
        return 1;
    m_module = LoadLibrary("Formix.dll");
    if (!m_module)
        return 0;
    const auto bind = [this](const char* name, FARPROC& entry) { entry = GetProcAddress(m_module, name); };
    bind(kFormixCloseCompile, m_closeCompile);
    bind(kFormixOpenExpress, m_openExpress);
    bind(kFormixOpenCompile, m_openCompile);
    bind(kFormixOnMessage, m_onMessage);
    bind(kFormixShowExpression, m_showExpression);
    bind(kFormixFindExpression, m_findExpression);
    bind(kFormixSetControlColor, m_setControlColor);
    return 1;
}

void CFormixModule::CloseCompile(int unused)
{
    if (m_closeCompile)
        FormixEntry<FormixCloseCompileFn>(m_closeCompile)(unused);
}

LRESULT CFormixModule::OpenExpress(int command, ExpressRequest* request)
{
    if (!m_openExpress)
        Load();
    return m_openExpress ? FormixEntry<FormixOpenExpressFn>(m_openExpress)(command, request) : 0;
}

LRESULT CFormixModule::OpenCompile(HWND parent, int** show, int mode)
{
    return m_openCompile ? FormixEntry<FormixOpenCompileFn>(m_openCompile)(parent, show, mode) : 0;
}

int CFormixModule::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_onMessage ? FormixEntry<FormixOnMessageFn>(m_onMessage)(message, wParam, lParam) : 0;
}

void CFormixModule::SetControlColor(int mode, const CSkinScheme* scheme)
{
    if (m_setControlColor)
        FormixEntry<FormixSetControlColorFn>(m_setControlColor)(mode, scheme);
}

CExpression* CFormixModule::FindExpression(const char* name)
{
    return m_findExpression ? FormixEntry<FormixFindExpressionFn>(m_findExpression)(name) : nullptr;
}

bool IsFormixBound() { return g_formixModule && g_formixModule->IsLoaded(); }

LRESULT CallOpenExpress(int command, ExpressRequest* request)
{
    return g_formixModule ? g_formixModule->OpenExpress(command, request) : 0;
}
