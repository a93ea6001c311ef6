// The program as a new user first meets it: started in a fresh program
// folder, logged in to the journey site, its start page listing the first
// market's securities. Common dialogs are answered with Cancel. The program
// closes, and must end cleanly, when the run goes.
#pragma once

#include "JourneySite.h"
#include "ShellTestSupport.h"

#include <kxplat/CommonDialog.h>

#include <memory>

class CKxChildFrame;
class CKxGridTable;

namespace kxshelltest {

class StartPageRun {
public:
    StartPageRun();
    ~StartPageRun();
    StartPageRun(const StartPageRun&) = delete;
    StartPageRun& operator=(const StartPageRun&) = delete;

    // False when the site, the program or the start page's rows did not come.
    bool Ready() const { return m_start != nullptr; }
    CKxChildFrame& Start() const { return *m_start; }
    // The start page's table, null while it lists no securities.
    static CKxGridTable* StartTable();
    const kxtest::SyntheticMarket& Market() const { return m_site.Market(); }
    ProgramUnderTest& Program() { return *m_program; }

private:
    ProgramFolderReset m_reset;
    JourneySite m_site;
    KxCommonDialogHookScope m_answers;
    std::unique_ptr<ProgramUnderTest> m_program;
    CKxChildFrame* m_start = nullptr;
};

}  // namespace kxshelltest
