// What a K-line pane and the bar records ask of the page that owns them.
// The K-line page implements it; tests give a small owner of their own.
#pragma once

#include "BarTime.h"

#include <InfoRecords.h>
#include <MemoIndex.h>

#include <kxplat/Geometry.h>

#include <cstdint>
#include <string>
#include <vector>

class CKxBase;
class LinkedItemArray;
struct DayRecord;
struct OverlayStock;
class StockCodeInfo;

class IKLineCut {
public:
    virtual ~IKLineCut() = default;
    virtual BarPeriod GetPeriod() const = 0;
    // A single K-line pane: the wide zoom table.
    virtual bool IsSimpleMode() const = 0;
    // The next bar at or after index that starts a period (NextTimeLabel of
    // the main stock's bars); negative when none.
    virtual int NextPeriodBoundary(int index) = 0;
    // The main chart figure of the page (child 0x20000), or null.
    virtual CKxBase* GetMainFigure() = 0;
    // Loads records into an overlay as if they had come from the server.
    virtual void LoadOverlayRecords(OverlayStock& stock, const DayRecord* records, int count) = 0;
    // Options of the formula data source (0x20000 forward, 0x40000 backward
    // ex-rights) and the global data option word.
    virtual uint32_t GetSourceOptions() const = 0;
    virtual uint32_t GetGlobalDataOptions() const = 0;
    // The page's stock, or null.
    virtual const StockCodeInfo* GetStock() const = 0;
    virtual uint16_t GetStockKind() const = 0;
    // The stock's tradable capital from the formula data source; 0 unknown.
    virtual double GetTradableCapital() const { return 0; }
    // The cursor bar of the page, -1 without one.
    virtual int32_t GetCursorIndex() const { return -1; }
    // What the marks of the main stock's bars point at: the chains of their
    // notes, the stock's memo entries and the after-close information index.
    virtual const LinkedItemArray* GetMarkHolders() const { return nullptr; }
    virtual const std::vector<MemoRecord>* GetMemoEntries() const { return nullptr; }
    virtual const InfoIndexList* GetInfoIndex() const { return nullptr; }
    // The period box of the page's last pane; empty without one.
    virtual RECT GetPeriodBoxRect() const { return RECT{}; }
    // The page shows its prices inverted (forex).
    virtual bool ShowsInverseRates() const { return false; }
    // Takes the pane of the figure off the page.
    virtual int DeletePane(int32_t id, int flags) { (void)id, (void)flags; return 0; }
};
