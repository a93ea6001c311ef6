// The paged Hong Kong tables: a table whose first row is a title bar with
// page arrows and whose other rows show one page of texts, the broker queue
// of one side of the order book, and the securities related to a stock.
#pragma once

#include "DrawRTable.h"
#include "HKRecords.h"

#include <memory>
#include <string>
#include <vector>

class CDrawRHKPagedTable : public CDrawRTable {
public:
    explicit CDrawRHKPagedTable(const RECT& rect);

    void Draw(CChartDC* dc, const RECT* clip) override;
    // 0 on an arrow cell, -1 off the cells, else the cell index + 1.
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;

    // -1 shows the current page.
    void ShowPage(int page);
    // Slot = page x columns + column; texts outside the pages are dropped.
    void SetPageItem(int slot, int row, const std::string& text);
    // Pages enough for the items, added to those held.
    void AddPages(int items);

    int CurrentPage() const { return m_currentPage; }
    int PageCount() const { return m_pageCount; }
    int ItemsPerPage() const { return m_itemsPerPage; }
    const std::vector<std::string>& PageItems() const { return m_pageItems; }
    const std::string& TitleText() const { return m_titleText; }

protected:
    int HandlePageArrows(int x, int y);
    // Empties the cells below the title and sizes them for rows rows.
    void ResetCells(int rows);
    // Places the text at position k of the pages, which run down each column
    // of rowsPerPage rows first.
    void PlaceItem(int k, int rowsPerPage, const std::string& text);
    // Dotted column lines from top down to bottom.
    void DrawColumnLines(CDC* dc, int top, int bottom);

    std::vector<std::string> m_pageItems;
    const COLORREF* m_titleBackColor = nullptr;
    const COLORREF* m_titleTextColor = nullptr;
    std::string m_titleText;
    int m_currentPage = 0;
    int m_pageCount = 0;
    int m_itemsPerPage = 0;

private:
    void DrawTitleBar(CDC* dc, const RECT* clip);
};

enum BrokerSide : int16_t { kBrokerSellSide = 0, kBrokerBuySide = 1 };
enum BrokerNameMode : int16_t { kBrokerCodes = 0, kBrokerChineseNames = 1, kBrokerEnglishNames = 2 };

class CDrawRHKBrokerQueue : public CDrawRHKPagedTable {
public:
    CDrawRHKBrokerQueue(const RECT& rect, int16_t side);

    int BuildLayout(CKxView* view, int16_t nameMode);
    void SetNameMode(int16_t nameMode) { m_nameMode = nameMode; }
    // The 28-byte broker request 0x0A05 of the security.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    // Takes the entry of the other page of the same side.
    void TakeOverEntry(const CDrawRHKBrokerQueue* other);
    void Draw(CChartDC* dc, const RECT* clip) override;
    // The broker tip of a broker cell.
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra) override;
    // Opens the broker list at the broker.
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;

    int16_t Side() const { return m_side; }
    int16_t NameMode() const { return m_nameMode; }
    bool HasEntry() const { return m_entry != nullptr; }
    int HeldItemCount() const { return m_entry ? m_entry->head.itemCount : 0; }

private:
    struct HeldEntry {
        HKBrokerEntry head;
        std::vector<HKBrokerItem> items;
    };

    void StoreEntry(const AnswerPacket& packet);
    void RebuildPages();
    std::string BrokerText(const HKBrokerItem& item) const;

    int16_t m_side;
    int16_t m_nameMode = kBrokerCodes;
    std::unique_ptr<HeldEntry> m_entry;
};

// Broker rows of one page, shared by every broker queue: 10 with the
// display options 0x84, else 7 (set by each new queue).
int GetBrokerRowsPerPage();
// A level header or the empty-value text, which name no broker.
bool IsLevelHeaderText(const std::string& text);
// The four bytes that the last double click on a broker posted.
const char* GetPostedBrokerCode();

class CDrawRHKRelated : public CDrawRHKPagedTable {
public:
    explicit CDrawRHKRelated(const RECT& rect);

    // rowsPerPage code rows under the title, two note rows below them.
    int BuildLayout(CKxView* view, int rowsPerPage);
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    // record may be null; nothing is read past its length.
    void FillFromStaticRecord(const uint8_t* record, size_t length);
    void Draw(CChartDC* dc, const RECT* clip) override;
    // Opens the security of a code cell.
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;

    const std::string& NoteText() const { return m_noteText; }

private:
    std::string m_noteText;
};
