// "经纪信息": for a Hong Kong broker seat, or all seats of its broker, the
// securities in whose buy or sell queues the seat stands. A single modeless
// instance; its request 2053 goes on the Hong Kong connection.
#pragma once

#include <MarketRecords.h>
#include <QuorBaseDialog.h>

#include <kxplat/ListBox.h>
#include <kxplat/ListCtrl.h>

#include <string>
#include <vector>

struct BrokerRecord;
struct CommNotify;

#pragma pack(push, 1)
struct BrokerSeatRequestHead {
    PacketHeader header;  // its code field is zero
    uint16_t seatCount;
    uint16_t zero;
};
#pragma pack(pop)
static_assert(sizeof(BrokerSeatRequestHead) == 20);

class CDlgBrokerList : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgBrokerList)
public:
    // Creates the (hidden) modeless dialog at once.
    explicit CDlgBrokerList(CWnd* frame);
    ~CDlgBrokerList() override;

    // The program-wide instance, null when none. While it is set the
    // dialog deletes itself when its window goes, and clears it.
    static CQuorBaseDialog*& InstanceSlot();
    static CDlgBrokerList* Instance() { return static_cast<CDlgBrokerList*>(InstanceSlot()); }

    // 1 when the seat is known (its broker shown and the request sent).
    int OpenSeat(const char* seat, BOOL showErrors);
    // "QUOR Comm Data": 1 for the answers it takes.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    static std::string CodeText(const char* code);

    BOOL OnInitDialog() override;
    void OnOK() override {}

    // The request of the current seat, or of all its broker's seats.
    std::vector<uint8_t> BuildSeatRequest();

    CListCtrl m_buyList;
    CListCtrl m_sellList;
    CListBox m_seatList;
    char m_seat[4]{};
    int32_t m_selectedSeat = 0;
    bool m_allSeats = false;
    const BrokerRecord* m_pBroker = nullptr;
    std::vector<uint8_t> m_answer;
    uint8_t m_index = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnEnterSeat();
    afx_msg void OnSeatSelected();
    afx_msg LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowBroker(const BrokerRecord* broker);
    void SendSeatRequest();
    void ListAnswer();
    void LayoutLists();
    void RefuseSeat();
    uint32_t RequesterKey() const;
};
