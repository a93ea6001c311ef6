#include "DivOdozudModule.h"

CDivOdozudModule::~CDivOdozudModule()
{
    if (m_module)
        FreeLibrary(m_module);
}

int CDivOdozudModule::Load(const char* moduleName)
{
    if (m_module)
        return 1;
    const HMODULE module = LoadLibrary(moduleName);
    if (!module)
        return 0;
    m_create = reinterpret_cast<CreateFn>(GetProcAddress(module, "DLLDivOdozud"));
    m_login = reinterpret_cast<LoginFn>(GetProcAddress(module, "Login"));
    if (!m_create || !m_login) {
        FreeLibrary(module);
        m_create = nullptr;
        m_login = nullptr;
        return 0;
    }
    m_module = module;
    return 1;
}

uint32_t CDivOdozudModule::CreateContainer(uint32_t parent) { return m_create ? m_create(parent) : 0; }

CDivOdozudModule& GetDivOdozudModule()
{
    static CDivOdozudModule module;
    return module;
}
