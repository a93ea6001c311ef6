#include "FormulaLibExports.h"

#include "DlgFormulaEdit.h"
#include "DlgFormulaFind.h"
#include "DlgFormulaMan.h"
#include "DlgParamWizard.h"
#include "FormixResources.h"
#include "FormixState.h"
#include "FormulaFileImport.h"
#include "OpenRequests.h"

#include <RunLog.h>
#include <SharedObjects.h>
#include <SkinScheme.h>
#include <kxplat/Resources.h>

#include <exception>

namespace lib_exports {

const CSkinScheme* g_linkedScheme = nullptr;

// The manager's window, hidden, styled for the open mode: a popup owned by
// the host in mode 2, a child of the host otherwise.
CDlgFormulaMan* CreateManagerWindow()
{
    FormixState& state = Formix();
    FormulaLibApp().InitInstance();
    RegisterFormixResources();
    InstallFormulaEditorSeams();
    InstallParamWizardSeams();
    InstallFormulaFindSeams();
    InstallOpenRequestSeams();
    InstallFormulaFileSeams();
    const KxDialogResource* base = KxFindDialog(CDlgFormulaMan::IDD);
    if (!base)
        return nullptr;
    KxDialogResource styled = *base;
    CWnd* host = CWnd::FromHandle(state.hostWindow);
    const bool popup = state.openMode == 2 || !host;
    styled.style = popup ? WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX : WS_CHILD;
    auto* manager = new CDlgFormulaMan;
    state.manager = manager;
    if (!manager->CreateIndirect(styled, host)) {
        state.manager = nullptr;
        delete manager;
        return nullptr;
    }
    FormulaLibApp().m_pMainWnd = manager;
    if (state.openMode == 2)
        state.openMode = 0;
    return manager;
}

LRESULT ResultFor(CDlgFormulaMan* manager)
{
    return Formix().openMode != 0 ? reinterpret_cast<LRESULT>(manager) : LRESULT(manager->m_hWnd.id);
}

}  // namespace lib_exports

using namespace lib_exports;

LRESULT CFormulaLibExports::OpenCompileWindow(HWND host, int** show, int mode)
{
    FormixState& state = Formix();
    if (CDlgFormulaMan* manager = state.manager) {
        // Only the call that creates the manager may ask for mode 2.
        state.openMode = mode == 2 ? 0 : mode;
        manager->ShowDialog(SW_SHOWNORMAL);
        return ResultFor(manager);
    }
    state.openMode = mode;
    if (host)
        state.hostWindow = host;
    CDlgFormulaMan* manager = CreateManagerWindow();
    if (!manager)
        return 0;
    if (show && *show && **show)
        manager->ShowDialog(SW_SHOWNORMAL);
    return ResultFor(manager);
}

int CFormulaLibExports::CloseCompileWindow()
{
    if (CDlgFormulaMan* manager = Formix().manager) {
        FormulaLibApp().m_pMainWnd = nullptr;
        manager->StopModalLoop(0);
        if (FormulaLibApp().IsLooping())
            FormulaLibApp().QuitMessageLoop(0);
        manager->SaveTrees();
        manager->DestroyWindow();  // deletes the object and clears the pointer
    }
    ForgetHostObjects();
    return 0;
}

// The host closes: what it lent (its maps, its data source, its window) goes
// with it, so a host started later in the same process lends its own.
void CFormulaLibExports::ForgetHostObjects()
{
    FormixState& state = Formix();
    state.host = HostObjects{};
    state.hostWindow = HWND();
    SetSharedMaps({});
    SetDefaultDataSource(nullptr);
    SetCompileDataSender(nullptr);
    SetCompileDragDataSender(nullptr);
}

LRESULT CFormulaLibExports::OpenExpress(int command, ExpressRequest* request)
{
    if (!request)
        return 0;
    if (!Formix().manager && !CreateManagerWindow())
        return 0;
    return Seams().openExpress ? Seams().openExpress(command, *request) : 0;
}

CExpression* CFormulaLibExports::FindExpression(const char* name)
{
    return name ? CDlgFormulaMan::FindExpression(name) : nullptr;
}

CExpression* CFormulaLibExports::ShowExpression(const char* name)
{
    CDlgFormulaMan* manager = Formix().manager;
    return name && manager && manager->m_hWnd ? manager->ShowExpression(name) : nullptr;
}

int CFormulaLibExports::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return OnHostMessage(message, wParam, lParam);
}

void CFormulaLibExports::SetControlColor(int mode, const CSkinScheme* scheme)
{
    if (mode == 1) {
        g_linkedScheme = scheme;
        return;
    }
    if (!scheme)
        return;
    CSkinScheme& own = GetSkinScheme();
    const auto rebuild = [](CBrush& brush, COLORREF colour) {
        brush.DeleteObject();
        brush.CreateSolidBrush(colour);
    };
    own.m_header.back = scheme->m_header.back;
    own.m_header.text = scheme->m_header.text;
    rebuild(own.m_header.brush, own.m_header.back);
    for (size_t i = 0; i < own.m_colours.size(); ++i) {
        own.m_colours[i].back = scheme->m_colours[i].back;
        own.m_colours[i].text = scheme->m_colours[i].text;
        own.m_colours[i].flag = scheme->m_colours[i].flag;
        rebuild(own.m_colours[i].brush, own.m_colours[i].back);
    }
}

CFormulaLibExports::~CFormulaLibExports()
{
    FormixState& state = Formix();
    if (state.manager && state.openMode != 1) {
        if (state.manager->m_hWnd)
            state.manager->DestroyWindow();
        else
            delete state.manager;
        state.manager = nullptr;
    }
}

const CSkinScheme* GetLinkedSkinScheme() { return g_linkedScheme; }
