// Fixtures of the report-table tests: a table that lays its columns out
// from a set or a default list and stands in for its host view, stock
// records of every market class, quote records as bytes, and a recorder of
// the requests the table sends.
#pragma once

#include "GridTestSupport.h"
#include "KxGridTable.h"

#include <commlet/Commlet.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class TestTable : public CKxGridTable {
public:
    explicit TestTable(std::vector<int> defaults = {}) : m_defaults(std::move(defaults)) {}
    void SetupColumns(const std::string& setName) override { BuildColumnsFromSet(setName, m_defaults); }
    CWnd* GetHostView() override { return hostView; }
    using CKxGridCtrl::OnTimer;

    CWnd* hostView = nullptr;

private:
    std::vector<int> m_defaults;
};

// A security of the given market type; its name is "名" + code.
std::unique_ptr<StockCodeInfo> MakeStock(uint16_t type, const std::string& code, int32_t prevClose = 1000);

// Registers a Shanghai market of n stocks (600000 upward) with the stock
// manager, as the ranking answers look their securities up there.
std::vector<StockCodeInfo*> RegisterShanghaiStocks(int n);

// Appends one quote record: the code, the common part and the body bytes
// (zero-padded to the class's body length).
void AppendRecord(std::vector<uint8_t>& packet, const StockCode& code, const RealtimeCommon& common,
                  const void* body, size_t bodySize);

// An answer's header; the packet grows to hold it.
std::vector<uint8_t> AnswerHeader(uint16_t type, int serial, uint32_t requester);

template <class T>
void Put(std::vector<uint8_t>& packet, size_t offset, const T& value)
{
    if (packet.size() < offset + sizeof(T))
        packet.resize(offset + sizeof(T));
    std::memcpy(packet.data() + offset, &value, sizeof(T));
}

template <class T>
T Get(const std::vector<uint8_t>& packet, size_t offset)
{
    T value{};
    std::memcpy(&value, packet.data() + offset, sizeof(T));
    return value;
}

// Delivers a packet as the page frame's "QUOR Comm Data" would.
void Deliver(CKxGridTable& table, const std::vector<uint8_t>& packet, int statedLength = -1);

// Captures what the table hands to the request batcher, and stands in for
// the active page frame.
class RequestRecorder {
public:
    explicit RequestRecorder(CWnd* frame);
    ~RequestRecorder();

    struct Send {
        std::vector<std::vector<uint8_t>> packets;
        uint32_t mode;
    };
    std::vector<Send> sends;
};

// A table of n Shanghai stocks created in a host window whose grid area
// shows 'visible' data rows.
struct TableWindow {
    TableWindow(int stocks, int visibleRows, std::vector<int> columns, uint16_t type = 0x1101);
    ~TableWindow();

    GridHostWnd host;
    TestTable table;
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
};
