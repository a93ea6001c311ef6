/*
 * Serves a downloader's notices: the action number selects either a reload of the data that just
 * arrived or a service whose result goes back as the message's return value. The addresses
 * answered for the finance-history job and for unpacked packets point into static storage, which
 * the next request of the same kind reuses. A sender must therefore be done with one result before
 * it asks again.
 */
#include "DownloadNotice.h"

#include "DataJobWorker.h"
#include "FormixModule.h"
#include "KeyboardWizard.h"
#include "KxChildFrame.h"

#include <BlockLists.h>
#include <CompressedPacket.h>
#include <ExRights.h>
#include <ExchangeRecords.h>
#include <FinanceData.h>
#include <LocalSessionHandle.h>
#include <SettingsLogs.h>
#include <StockManager.h>
#include <SysPath.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint16_t kBlockMarket = 0x1400;
constexpr int32_t kOpenFormulaTextRequest = 2320;
constexpr uint16_t kFormulaTextImport = 18;
constexpr uint8_t kFinanceHistoryKind = 3;

enum NoticeAction : WPARAM {
    kFinanceFileArrived = 0,
    kExRightFileArrived = 1,
    kBlockFilesArrived = 2,
    kOpenFormulaText = 3,
    kFormerNamesArrived = 4,
    kLocalSessionHandle = 5,
    kFinanceHistoryJob = 6,
    kUnpackPacket = 1000,
};

std::vector<uint8_t>& KeptBuffer()
{
    static std::vector<uint8_t> kept;
    return kept;
}

// Asked without a buffer, a nonzero answer is taken to mean that stocks are present. The finance
// and ex-right notices load nothing until then.
bool HoldsStocks() { return CollectAllStocks(nullptr, 0) != 0; }

// Both callers reload their own data first, the block lists or the former names, and refresh the
// order afterwards.
void RebuildWizardOrder()
{
    LoadKeyboardOrder();
    SaveMarketFileOfType(kBlockMarket);
}

LRESULT OpenFormulaText(const char* text)
{
    if (!text)
        return 0;
    // Both structures live on the stack and are passed by address, so they hold only for the
    // duration of the call.
    FormulaImportRequest file{text, kFormulaTextImport};
    ExpressRequest request(kOpenFormulaTextRequest);
    request.pSecond = &file;
    CallOpenExpress(0, &request);
    return 0;
}

DataJobStarter* FinanceHistoryJob(HWND owner)
{
    static DataJobRecord job;
    static DataJobStarter starter{DataJobThreadProc, &job};
    // Resetting the record drops what an earlier request left in it. It also overwrites the record
    // behind an address answered before.
    job = DataJobRecord();
    job.flags = static_cast<int16_t>(kJobInstall | kJobFinanceStatement);
    job.progressWindow = owner;
    job.path = GetSysPath(SysPathSetting) + "hisfinance.dat";
    job.options[0] = kFinanceHistoryKind;
    return &starter;
}

// The unpacked bytes of a compressed packet; the previous ones go first.
const uint8_t* UnpackPacket(const uint8_t* packet)
{
    if (!packet)
        return nullptr;
    CompressedPacketHead head;
    // Copying the head out avoids any demand on the packet's alignment.
    std::memcpy(&head, packet, sizeof head);
    // The lengths are signed, so they must be proved positive before the unsigned casts below.
    // With zlib's usual bound, a stated original length of 1000 admits at most 1013 compressed
    // bytes.
    if (head.compressedLength <= 0 || head.originalLength <= 0 || head.originalLength > kMaxUnpackedNotice)
        return nullptr;
    // The message carries no buffer size: a stream longer than any packing of
    // the stated length could be is refused rather than read past its end.
    if (uLong(head.compressedLength) > compressBound(uLong(head.originalLength)))
        return nullptr;
    std::vector<uint8_t>& kept = KeptBuffer();
    // The swap really frees the memory, which clear() would not, so two large buffers are not held
    // at once. A pointer answered earlier dies here even if the unpacking then fails, but survives
    // the refusals above.
    std::vector<uint8_t>().swap(kept);
    std::vector<uint8_t> unpacked(static_cast<size_t>(head.originalLength));
    // On entry this is the room available, on return the bytes written. A packet that states 1000
    // bytes but unpacks to 900 gets Z_OK and is still refused by the length test.
    uLongf length = static_cast<uLongf>(unpacked.size());
    if (uncompress(unpacked.data(), &length, packet + sizeof head, static_cast<uLong>(head.compressedLength)) !=
            Z_OK ||
        length != unpacked.size())
        return nullptr;
    kept = std::move(unpacked);
    return kept.data();
}

}  // namespace

const uint8_t* KeptUnpackedBuffer() { return KeptBuffer().empty() ? nullptr : KeptBuffer().data(); }
size_t KeptUnpackedSize() { return KeptBuffer().size(); }

LRESULT CKxChildFrame::OnDownloadKxMessage(WPARAM kind, LPARAM lParam)
{
    switch (kind) {
    case kFinanceFileArrived:
        if (HoldsStocks())
            LoadFinanceFile("");
        return 0;
    case kExRightFileArrived:
        if (HoldsStocks())
            LoadExRightFile("");
        return 0;
    case kBlockFilesArrived:
        BuildBlockMarket(1);
        RebuildWizardOrder();
        return 0;
    case kOpenFormulaText:
        return OpenFormulaText(reinterpret_cast<const char*>(lParam));
    case kFormerNamesArrived:
        LoadFormerNames(false);
        RebuildWizardOrder();
        return 0;
    case kLocalSessionHandle:
        return LRESULT(LocalSessionHandle());
    case kFinanceHistoryJob:
        // The window handle travels in the low 32 bits; the cast drops a sign extension, so
        // 0xFFFFFFFF80001234 becomes 0x80001234.
        return reinterpret_cast<LRESULT>(FinanceHistoryJob(HWND(uint32_t(lParam))));
    case kUnpackPacket:
        return reinterpret_cast<LRESULT>(UnpackPacket(reinterpret_cast<const uint8_t*>(lParam)));
    default:
        return 0;
    }
}
