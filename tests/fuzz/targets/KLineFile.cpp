// A local K-line or finance file replaced by damaged bytes, read by the
// charts' history reader (every mode, with and without ex-rights) and by the
// local session's K-line and finance answers. The first byte picks the file.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <ExRights.h>
#include <LocalDataFiles.h>

#include <cstring>

namespace {

std::vector<uint8_t> HistoryRequest(const HistoryBody& body)
{
    // Whatever is not set below stays zero, the four bytes after the body included. The fields sit
    // at byte offsets in a plain buffer, hence memcpy.
    std::vector<uint8_t> request(kHistoryBodyAt + sizeof body + 4, 0);
    const uint16_t type = 0x0402;
    const int16_t count = 3;
    std::memcpy(request.data(), &type, sizeof type);
    std::memcpy(request.data() + 16, &count, sizeof count);
    std::memcpy(request.data() + kHistoryBodyAt, &body, sizeof body);
    return request;
}

} // namespace

KX_FUZZ_TARGET(KLineFile)
{
    if (size < 1)
        return 0;
    kxfuzz::PrepareStore();
    constexpr struct {
        uint16_t dataType;
        int16_t period;
    } kFiles[] = {{kDayKLine, 1}, {kMinuteKLine, 5}, {kOneMinuteKLine, 1}, {kFinanceData, 0}};
    // A first byte of 6 gives 6 % 4 = 2, the one-minute file with period 1.
    const auto& file = kFiles[data[0] % 4];
    const StockCode code = kxfuzz::StoreCodes()[1];
    // The path is built from the same code, data type and period that the request carries later,
    // so the readers are pointed at the file just written.
    kxfuzz::WriteInputAt(GetLocalDataPath(&code, file.dataType, 0, {}, &file.period), data + 1, size - 1);

    // Finance data takes its own request type and answer, so none of the history reads below run
    // for it.
    if (file.dataType == kFinanceData) {
        const std::vector<uint8_t> request = kxfuzz::CodeRequest(0x0802, code);
        BuildFinanceAnswer(request.data(), request.size());
        return 0;
    }
    HistoryBody body{};
    body.period = file.period;
    body.dataType = file.dataType;
    body.code = code;
    constexpr struct {
        uint16_t skip;
        uint16_t wanted;
        int mode;
        int exRights;
    } kReads[] = {{0, 10, HistoryRecent, 0},        {3, 50, HistoryRecent, kForwardExRights},
                  {0, 0, HistoryWhole, kBackwardExRights}, {1, 5, HistoryWholeNoSkip, 0}};
    // The body is updated before HistoryRequest copies it into the packet: ReadLocalHistory gets
    // both, and they have to agree on skip and wanted.
    for (const auto& read : kReads) {
        body.skip = read.skip;
        body.wanted = read.wanted;
        const std::vector<uint8_t> request = HistoryRequest(body);
        ReadLocalHistory(request.data(), request.size(), body, read.mode, read.exRights);
        BuildKLineAnswer(request.data(), request.size());
    }
    RequestHistoryData(code);
    return 0;
}
