/*
 * Keeps what panel cuts ask of their page and what they send to the server, so that a test can
 * check it afterwards. The page's command handlers append to public lists in call order, and
 * CommandsOf filters one of them by id. SentBatches replaces the process's request sender for its
 * lifetime and stores a copy of each packet; batches leave through the message loop, so a test
 * reads them after Flush.
 */
#include "PanelPage.h"

#include <CutRMainManager.h>
#include <StocksTestSupport.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace rpaneltest {

int PanelPage::ExecuteCommand(UINT command, CKxBase*, void* data)
{
    Command entry{command, false, {}, {}};
    if (command == kCommandTickWindowRect && data) {
        entry.rect = *static_cast<const RECT*>(data);
    } else if (data) {
        auto* record = static_cast<PanelCommandRecord*>(data);
        // The window is filled in before the record is copied below, so the caller and the
        // recorded entry both hold it.
        if (command == kKindHtml && record->action == kPanelWindowCreate)
            record->windowOrCodes = htmlWindow;
        entry.withRecord = true;
        entry.record = *record;
        // Only a window kind's record with action 0 has its rectOrSerial read as a RECT pointer.
        // The rectangle is copied, so it outlives the caller's.
        if (command >= kKindWindowFirst && command <= kKindWindowLast && record->rectOrSerial &&
            record->action == 0)
            entry.rect = *static_cast<const RECT*>(record->rectOrSerial);
    }
    commands.push_back(entry);
    return 0;
}

BOOL PanelPage::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = UINT(wParam & 0xFFFF);
    windowCommands.push_back(id);
    if (manager && id >= kKindBasicOnly && id <= kKindSecondCost)
        manager->SelectTableKind(int(id));
    return TRUE;
}

std::vector<PanelPage::Command> PanelPage::CommandsOf(UINT id) const
{
    std::vector<Command> found;
    for (const Command& command : commands)
        if (command.id == id)
            found.push_back(command);
    return found;
}

StockCodeInfo ShenzhenShare()
{
    // The market block is applied on the first call only; later calls just look the record up.
    static const bool registered = [] {
        const std::vector<uint8_t> block =
            BuildMarketBlock(0x1200, "深圳", kMarketDate, {{"深证指数", 0x1200, 0, 1}, {"深证A股", 0x1201, 1, 1}},
                             {{"2A01", "深证成指", 0x1200, 1100000}, {"000001", "深圳样本", 0x1201, 1500}});
        MarketRecord* market = nullptr;
        return ApplyMarketBlock(block.data(), 2, &market, nullptr, true) == 1;
    }();
    EXPECT_TRUE(registered);
    return RecordOf(0x1201, "000001");
}

SentBatches::SentBatches()
{
    m_previous = SetServerRequestSender([this](const void* packet, int length, int flags, int) {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        m_batches.push_back({std::vector<uint8_t>(bytes, bytes + length), flags});
        return 1;
    });
}

SentBatches::~SentBatches()
{
    // The installed sender captures this object, so a pending batch gets up to 2000 ms to leave
    // before the previous sender returns.
    KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    SetServerRequestSender(m_previous);
}

const std::vector<SentBatches::Batch>& SentBatches::Flush()
{
    KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    // This is the live list: a later send appends to it and may move its elements.
    return m_batches;
}

std::vector<std::vector<uint8_t>> SentBatches::SubPackets(const Batch& batch)
{
    std::vector<std::vector<uint8_t>> packets;
    ForEachSubPacket(batch.bytes.data(), int(batch.bytes.size()),
                     [&](const uint8_t* sub, int length) { packets.emplace_back(sub, sub + length); });
    return packets;
}

uint16_t TypeOf(const std::vector<uint8_t>& packet)
{
    return packet.size() >= 2 ? kx::ReadAt<uint16_t>(packet.data(), 0) : 0;
}

}  // namespace rpaneltest
