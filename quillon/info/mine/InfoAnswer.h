// The information answer as the browser and the download dialog read it:
// type at 0, serial at 2, requester key at 4, the data's length at 416 and
// the data from 420.
#pragma once

#include <cstddef>
#include <cstdint>

struct CommNotify;

namespace infoanswer {
constexpr uint16_t kColumnIndexType = 0x0502;
constexpr uint16_t kContentType = 0x0503;
constexpr uint16_t kAttachmentType = 0x0507;
constexpr size_t kPathText = 32;
constexpr size_t kDataLength = 416;
constexpr size_t kData = 420;
constexpr int32_t kCompleteEvent = 4;
}  // namespace infoanswer

// The answer of a complete transfer that holds at least the head; null otherwise.
const uint8_t* CompleteInfoAnswer(const CommNotify* notify);
// The data length the answer states when the bytes there hold it; -1 otherwise.
int32_t CheckedInfoDataLength(const uint8_t* answer, int32_t available);
// Today's local date as yyyymmdd.
int32_t TodayYmd();
