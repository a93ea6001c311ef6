#include "FormixState.h"

#include <SysPath.h>
#include <kxplat/MessageLoop.h>

void CFormulaLibApp::InitInstance()
{
    if (m_profileName.empty())
        m_profileName = GetSysPath(SysPathSetting) + "Formix.INI";
}

int CFormulaLibApp::RunMessageLoop()
{
    m_looping = true;
    m_quit = false;
    KxPumpMessagesUntil([this] { return m_quit; }, INFINITE);
    m_looping = false;
    return m_exitCode;
}

void CFormulaLibApp::QuitMessageLoop(int exitCode)
{
    m_exitCode = exitCode;
    m_quit = true;
}

CFormulaLibApp& FormulaLibApp()
{
    static CFormulaLibApp app;
    return app;
}

FormixState& Formix()
{
    static FormixState state;
    return state;
}

CDlgFormulaMan* GetFormulaMan() { return Formix().manager; }
