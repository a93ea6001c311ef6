// Chart objects never send single requests: their packets go to
// SendRequests, which combines one send's packets into one combined packet
// with a code-list subscription, and waits 150 ms so that a newer batch can
// replace an unsent one. The reply filters let an object keep only answers
// to its own current request.
#pragma once

#include "KxBase.h"

#include <MarketRecords.h>

#include <cstdint>
#include <functional>
#include <vector>

#pragma pack(push, 1)
// The securities the server is to push: 28 + 8n bytes on the wire (the
// codes and 8 zero bytes follow the fixed part).
struct CodeListRequest {
    static constexpr uint16_t kType = 0x0A01;
    PacketHeader header;
    uint16_t count;
    uint16_t option;
};
static_assert(sizeof(CodeListRequest) == 20);
constexpr int kCodeListRequestFixedSize = 28;

// One send: the sub-packet lengths, then the sub-packets back to back.
struct CombinedPacket {
    static constexpr uint16_t kType = 0x8FFE;
    uint16_t type;
    uint8_t zero;
    uint8_t op;
    uint8_t reserved[12];
    uint16_t count;
};
static_assert(sizeof(CombinedPacket) == 18);

// In front of every sub-packet while the timing option is on.
struct TimingPrefix {
    static constexpr uint16_t kType = 0x0904;
    uint16_t type;
    uint16_t zero;
    uint32_t length;
    uint32_t tickCount;
    uint32_t reserved;
};
static_assert(sizeof(TimingPrefix) == 16);
#pragma pack(pop)

// Flags of SendRequests (the word goes on as the sender's flags).
enum RequestFlag : uint32_t {
    kRequestNoCodeListInBatch = 0x100,
    kRequestOperatorOne = 0x200,
    kRequestNoCodeList = 0x800,
    kRequestAtOnce = 0x1000,
    kRequestKeepPendingSerial = 0x2000,
};
constexpr int kRequestBatchDelayMs = 150;

// Code records (a StockCode in each) whose codes the server is to push.
using CodeArray = std::vector<StockCodeInfo*>;

// Takes over every packet with a positive length (its slots are emptied);
// always 1.
int SendRequests(int serial, PacketArray& packets, LengthArray& lengths, const CodeArray& codes, uint32_t flags);
// Consumes the packets; 0 when nothing is left to send. With out the packet
// is given there, else it is sent.
int BuildCombinedPacket(int serial, PacketArray& packets, LengthArray& lengths, const CodeArray& codes,
                        bool withCodeList, uint32_t flags, int kind, int32_t operatorBits, std::vector<uint8_t>* out);
// The code-list subscription of the codes, each listed once.
PacketBuffer BuildCodeListRequest(const CodeArray& codes, int serial, int16_t* length, int kind);
void SendEmptyCodeList();
// The timer's work, for the hidden window's 150 ms timer.
void SendRequestsTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);
// True while a batch waits for its timer.
bool HasPendingRequestBatch();
// Forgets the waiting batch unsent: its code list points into the stock
// tables, which go at shutdown.
void DropPendingRequestBatch();

// Every combined packet leaves through the sender (the page frame's server
// request); without one it is dropped. Returns the previous sender.
using ServerRequestSender = std::function<int(const void* packet, int length, int flags, int kind)>;
ServerRequestSender SetServerRequestSender(ServerRequestSender sender);

// The request serial of the chart objects (8-bit, wraps).
int AdvanceRequestSerial(int step);
int GetRequestSerial();
// The timing option byte (0 at start); the communication status window
// sets it through this address.
uint8_t* GetTimingOptionAddress();
// Reply handlers of the trend regions ignore answers while it is 0.
int32_t GetDataModeSwitch();
void SetDataModeSwitch(int32_t value);

// Reply tests; every one checks the packet's length first.
int IsCurrentReply(const void* packet, int length);
int IsReplyType(const void* packet, int length, uint16_t type);
int IsReplyType0A06(const void* packet, int length);
int IsSameStockCode(const StockCode* a, const StockCode* b);
bool IsCodeInList(const StockCodeInfo* record, const CodeArray& list);
int CollectUniqueCodes(const CodeArray& source, CodeArray& target, int kind);
// Index of the first quote entry of the code (its address through entry), or -1.
int FindEntryInPacket(const void* packet, int length, const uint8_t** entry, const StockCode* code);

// Calls visit with each sub-packet of a combined answer; false (after the
// sub-packets that fit) when the lengths run past the packet.
bool ForEachSubPacket(const void* packet, int length, const std::function<void(const uint8_t*, int)>& visit);
// Calls visit with each answer a notice carries: the packet itself, or each
// sub-packet when it is a combined answer.
void ForEachAnswer(const uint8_t* packet, int length, const std::function<void(const uint8_t*, int)>& visit);

// Makes SendRequests the batcher of the display settings' requests.
void InstallChartRequestBatcher();
