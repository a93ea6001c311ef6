#include "SelectionResults.h"

#include <BlockFile.h>
#include <CompressedPacket.h>
#include <ExchangeRecords.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <TextTools.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <commlet/Commlet.h>

#include <cstddef>
#include <cstring>

void SelectionTally::Reset()
{
    m_hits.clear();
    m_hitCount = 0;
    m_fraction = 0.0;
}

void SelectionTally::OnProgress(const SelectionProgress& row, bool ranking, const std::string& blockName)
{
    if (!ranking && row.hit) {
        m_hits.push_back(row.hit->stock);
        ++m_hitCount;
    }
    if (row.stockCount <= 0)
        return;
    if (!ranking) {
        const double ratio = double(m_hitCount) / row.stockCount * 100.0;
        m_status = kx::Format("选中数: %i,选中比例: %.2f%%", int(m_hitCount), ratio);
        if (!blockName.empty())
            m_status = "[" + blockName + "] " + m_status;
    }
    m_fraction = double(row.stockIndex) / row.stockCount;
}

std::string SelectionEndStatus(bool aborted, const std::string& lastStatus)
{
    return (aborted ? "选股中止!" : "选股完成!") + lastStatus;
}

int SaveResultBlock(const std::string& folder, const std::vector<const StockCodeInfo*>& hits, std::string& blockName)
{
    const std::string conditionName = std::move(blockName);
    blockName.clear();
    if (hits.empty())
        return 0;

    kx::AtomicFileWriter block(folder + kSelectionBlockName + ".blk");
    const uint32_t mark = kBlockFileMark;
    block.Append(&mark, sizeof mark);
    for (const StockCodeInfo* stock : hits) {
        if (!stock)
            continue;
        const StockCode code = StockCode::FromStock(stock);
        block.Append(&code, sizeof code);
    }
    if (!block.Commit())
        WriteRunLog("Selection block not written: " + folder + kSelectionBlockName + ".blk");
    if (conditionName.empty())
        return int(hits.size());
    if (!IsSafeFileName(conditionName)) {
        WriteRunLog("Selection block name is not a file name, only " + std::string(kSelectionBlockName) +
                    " written: " + conditionName);
        return int(hits.size());
    }
    if (!kx::ReplaceFileAtomically(folder + conditionName + ".blk", block.Bytes()))
        WriteRunLog("Selection block not written: " + folder + conditionName + ".blk");
    return int(hits.size());
}

void ShowResultBlock(HWND host)
{
    constexpr WPARAM kShowBlock = 4101;
    DragDataRecord block;
    block.SetText(kSelectionBlockName);
    const auto record = reinterpret_cast<LPARAM>(&block);
    if (host)
        ::SendMessage(host, g_msgCompileDragData, kShowBlock, record);
    else
        SendCompileDragData(kShowBlock, record);
}

double QuoteUpdateProgress(const CommNotify& notice, uint32_t key)
{
    static constexpr int32_t kReceived = 32;
    static constexpr uint16_t kQuoteTableAnswer = 0x0201;
    if (notice.kind != kReceived || !notice.data || notice.totalLength <= 0 ||
        notice.currentLength < int32_t(sizeof(uint16_t)))
        return -1.0;
    const auto* packet = static_cast<const uint8_t*>(notice.data);
    uint16_t type = 0;
    std::memcpy(&type, packet, sizeof type);
    bool own = type == kCompressedPacketType;
    if (type == kQuoteTableAnswer && notice.currentLength >= int32_t(offsetof(PacketHeader, requester) + 4)) {
        uint32_t requester = 0;
        std::memcpy(&requester, packet + offsetof(PacketHeader, requester), sizeof requester);
        own = requester == key;
    }
    return own ? double(notice.currentLength) / notice.totalLength : -1.0;
}
