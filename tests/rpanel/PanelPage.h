// A page that holds the right panel's cuts as the right-panel view does:
// it records what the cuts ask of it (commands with their records, window
// commands, re-layouts) and passes a table-kind WM_COMMAND to the manager.
// Beside it: a Shenzhen market with its main index, and a catcher of the
// batches the cuts send.
#pragma once

#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <CutRBottom.h>

#include <kxplat/Window.h>

#include <cstdint>
#include <vector>

class CCutRMainManager;

namespace rpaneltest {

class PanelPage : public kxtest::ChartTestPage {
public:
    PanelPage(int width, int height) : kxtest::ChartTestPage(width, height) {}

    struct Command {
        UINT id;
        bool withRecord;
        PanelCommandRecord record;
        CRect rect;  // of a window kind's record, or of the tick window
    };

    int ExecuteCommand(UINT command, CKxBase* sender, void* data) override;
    CKxView* GetSplitViewParent() override { return splitParent; }
    void RelayoutObjects(bool lowerPanel) override { relayouts.push_back(lowerPanel); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The commands of an id, in order.
    std::vector<Command> CommandsOf(UINT id) const;

    std::vector<Command> commands;
    std::vector<UINT> windowCommands;
    std::vector<bool> relayouts;
    CKxView* splitParent = nullptr;
    CCutRMainManager* manager = nullptr;
    CWnd* htmlWindow = nullptr;  // handed out for a create action
};

// 000001 深圳样本 of a Shenzhen market that also holds the main index 2A01.
StockCodeInfo ShenzhenShare();

// Every combined packet sent while it lives, with its send flags.
class SentBatches {
public:
    SentBatches();
    ~SentBatches();
    SentBatches(const SentBatches&) = delete;
    SentBatches& operator=(const SentBatches&) = delete;

    struct Batch {
        std::vector<uint8_t> bytes;
        int flags;
    };
    // Waits for the pending batch, then the batches so far.
    const std::vector<Batch>& Flush();
    // The sub-packets of a batch.
    static std::vector<std::vector<uint8_t>> SubPackets(const Batch& batch);

private:
    std::vector<Batch> m_batches;
    ServerRequestSender m_previous;
};

uint16_t TypeOf(const std::vector<uint8_t>& packet);

}  // namespace rpaneltest
