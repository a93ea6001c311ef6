#include "StartPageRun.h"

#include "JourneyInput.h"

#include <KxChildFrame.h>
#include <KxGridTable.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace kxshelltest {

namespace {

constexpr DWORD kStartPageWaitMs = 20000;
// Enough rows that a journey can step through a few.
constexpr int kFirstRows = 4;

}  // namespace

StartPageRun::StartPageRun() : m_answers([](KxCommonDialogRequest&) { return IDCANCEL; })
{
    if (!m_site.Ready())
        return;
    m_program = std::make_unique<ProgramUnderTest>();
    if (!m_program->Main())
        return;
    OpenStartPage();
    if (KxPumpMessagesUntil([] { return StartTable() != nullptr; }, kStartPageWaitMs))
        m_start = ActiveKxFrame(nullptr);
}

StartPageRun::~StartPageRun()
{
    if (!m_program || !m_program->Main())
        return;
    m_program->Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(m_program->App().Run(), 0);
}

CKxGridTable* StartPageRun::StartTable()
{
    CKxGridTable* grid = TableOf(ActiveCutPage());
    const bool rows = grid && grid->GetRowCount() >= grid->GetFixedRowCount() + kFirstRows &&
                      grid->GetRowStock(grid->GetFixedRowCount()) != nullptr;
    return rows ? grid : nullptr;
}

}  // namespace kxshelltest
