// The program as a user starts it against the synthetic market: the
// program's own start-up, logged in to the development quote fixture's site
// on the loopback address, with the default settings and the site's block
// files installed. Nothing of the program is replaced.
#pragma once

#include "ShellTestSupport.h"

#include <FixtureSite.h>
#include <QuoteServer.h>

#include <memory>

class CKxChildFrame;

namespace kxshelltest {

class MarketProgram {
public:
    MarketProgram();
    ~MarketProgram();
    MarketProgram(const MarketProgram&) = delete;
    MarketProgram& operator=(const MarketProgram&) = delete;

    // The start page frame once both exchanges' tables arrived; null on failure.
    CKxChildFrame* StartPage() const { return m_startPage; }
    ProgramUnderTest& Program() { return *m_program; }
    const kxtest::SyntheticMarket& Market() const { return m_site.market(); }

private:
    ProgramFolderReset m_reset;
    kxtest::FixtureSite m_site;
    std::unique_ptr<kxtest::QuoteServer> m_server;
    std::unique_ptr<ProgramUnderTest> m_program;
    CKxChildFrame* m_startPage = nullptr;
};

}  // namespace kxshelltest
