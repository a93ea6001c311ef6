// The bodies of the library's seven exports (FormixLibrary.cpp makes them
// the shared library's flat functions). GUI thread only; nothing throws out.
#pragma once

#include <FormixExports.h>

class CFormulaLibExports {
public:
    static LRESULT OpenCompileWindow(HWND host, int** show, int mode);
    static int CloseCompileWindow();
    static LRESULT OpenExpress(int command, ExpressRequest* request);
    static CExpression* FindExpression(const char* name);
    static CExpression* ShowExpression(const char* name);
    static int OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static void SetControlColor(int mode, const CSkinScheme* scheme);

private:
    static void ForgetHostObjects();

public:
    // The library's unloading deletes a manager left over (not in mode 1).
    ~CFormulaLibExports();
};

// The host scheme remembered by SetControlColor mode 1.
const CSkinScheme* GetLinkedSkinScheme();
