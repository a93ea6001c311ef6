// The optional trading container DivOdozud.dll (libDivOdozud.so in the
// program folder): the grade wizard and the tool bars bind it; without the
// module nothing is reported and the callers go on without a container.
#pragma once

#include <kxplat/DynamicLibrary.h>
#include <kxplat/Types.h>

#include <cstdint>

class CDivOdozudModule {
public:
    CDivOdozudModule() = default;
    ~CDivOdozudModule();
    CDivOdozudModule(const CDivOdozudModule&) = delete;
    CDivOdozudModule& operator=(const CDivOdozudModule&) = delete;

    // 1 when the module is loaded (now or before) with its exports.
    int Load(const char* moduleName);
    // DLLDivOdozud(parent): the container's window handle, or 0.
    uint32_t CreateContainer(uint32_t parent);
    uint32_t ContainerWindow() const { return m_containerWindow; }
    void SetContainerWindow(uint32_t window) { m_containerWindow = window; }

private:
    using CreateFn = uint32_t (*)(uint32_t parent);
    using LoginFn = int (*)();

    HMODULE m_module;
    CreateFn m_create = nullptr;
    LoginFn m_login = nullptr;
    uint32_t m_containerWindow = 0;
};

CDivOdozudModule& GetDivOdozudModule();
