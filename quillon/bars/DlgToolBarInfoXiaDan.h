// The docking bar at the foot of the main window that hosts the outside
// trading module's window and bridges it to the quote system: security
// lookups and quotes for the module, quote answers and pushes to it, and
// securities dropped on the bar or chosen in the keyboard wizard.
#pragma once

#include "ExtControlBarQuor.h"

#include <KxBase.h>
#include <MarketRecords.h>

#include <cstdint>
#include <vector>

struct CommNotify;

// Kinds of the records the bar sends to the module's container window.
enum TradingRecordKind : int32_t {
    kTradingSecurity = 1,
    kTradingQuotes = 2,
    kTradingFuturesQuotes = 3,
    kTradingListQuotes = 4,
    kTradingFoundSecurities = 5,
    kTradingListAnswer = 8,
    kTradingDragRecord = 16,
};

// Kinds of the module's requests to the bar.
enum TradingRequestKind : int32_t {
    kTradingAskWizard = 1,
    kTradingAskListA = 2,
    kTradingAskListB = 4,
    kTradingAskTrend = 17,
    kTradingAskMainWindow = 38,
};

class CDlgToolBarInfoXiaDan : public CExtControlBarQuor {
    DECLARE_DYNCREATE(CDlgToolBarInfoXiaDan)
public:
    static constexpr const char* kModuleName = "DivOdozud.dll";
    // Answer and push record sizes, passed through unchanged.
    static constexpr int kQuoteRecordSize = 144;
    static constexpr int kFuturesRecordSize = 88;
    static constexpr int kListRecordSize = 16;
    static constexpr int kDragRecordSize = 61;

    CDlgToolBarInfoXiaDan();
    ~CDlgToolBarInfoXiaDan() override;

    int OnCreateBar() override;
    void LayoutChildren() override;

    // The request builders; each returns the packet and its length, or none.
    virtual PacketBuffer BuildQuoteRequest(int serial, int* length);
    virtual PacketBuffer BuildListQuoteRequest(const std::vector<StockCodeInfo*>& list, int serial, int* length);
    virtual PacketBuffer BuildFuturesQuoteRequest(std::vector<StockCodeInfo*>& items, int serial, int* length);
    // Appends lists A and B; the size of items afterwards.
    virtual int CollectListItems(std::vector<StockCodeInfo*>& items, int flag);

    // The records the module receives: kind, count and the items' bytes.
    void SendToContainer(int32_t kind, int32_t count, const void* items, size_t itemBytes);

    HWND ContainerWindow() const { return m_hContainer; }
    uint32_t RequesterKey() const;

    int32_t m_nSerial = -1;
    std::vector<StockCodeInfo*> m_listA;
    std::vector<StockCodeInfo*> m_listB;
    int32_t m_nLastRequestKind = 0;

protected:
    LRESULT OnModuleRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void HandleListRequest(int32_t kind, const uint8_t* record);
    void SendQuoteRequests(const std::vector<StockCodeInfo*>& list);
    void HandleAnswer(const uint8_t* answer, int length);
    void PassRecords(int32_t kind, const uint8_t* answer, int length, int64_t count, int itemSize);
    void OpenWizard(const uint8_t* record);
    void ShowTrend(const uint8_t* record);

    HWND m_hContainer;
    bool m_bRegistered = false;
};
