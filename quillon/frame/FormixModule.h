// The formula library's binding: the program never links against it, it
// loads "Formix.dll" (libFormix.so of the program folder) by name and binds
// its seven exports. One process-wide instance, reached through
// g_formixModule (null after the client's teardown); every caller tests it.
#pragma once

#include <ExchangeRecords.h>

#include <kxplat/DynamicLibrary.h>

class CExpression;
class CSkinScheme;

class CFormixModule {
public:
    CFormixModule() = default;
    virtual ~CFormixModule();
    CFormixModule(const CFormixModule&) = delete;
    CFormixModule& operator=(const CFormixModule&) = delete;

    // 1 when the library is (already) loaded, 0 when loading failed; a
    // missing export only leaves its entry null.
    int Load();
    bool IsLoaded() const { return static_cast<bool>(m_module); }

    void CloseCompile(int unused);
    // The only wrapper that loads on demand.
    LRESULT OpenExpress(int command, ExpressRequest* request);
    // The library takes a null show pointer as "do not show".
    LRESULT OpenCompile(HWND parent, int** show, int mode);
    int OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void SetControlColor(int mode, const CSkinScheme* scheme);
    CExpression* FindExpression(const char* name);

private:
    // The exports, called through the function types of FormixExports.h.
    // (That header stays out of this one: its shared-object names are the
    // library's and would meet the program's own.)
    HMODULE m_module;
    FARPROC m_closeCompile = nullptr;
    FARPROC m_openExpress = nullptr;
    FARPROC m_openCompile = nullptr;
    FARPROC m_onMessage = nullptr;
    FARPROC m_setControlColor = nullptr;
    FARPROC m_showExpression = nullptr;  // bound, never called by the program
    FARPROC m_findExpression = nullptr;
};

// Made by a static initialiser; the client teardown deletes it and clears it.
extern CFormixModule* g_formixModule;

// The library is loaded: what the program hands it unasked (keyboard order,
// page hot keys) waits for the binding of the first page frame.
bool IsFormixBound();

// OpenExpress when the binding exists, else 0.
LRESULT CallOpenExpress(int command, ExpressRequest* request);
