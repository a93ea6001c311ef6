// What the page views use of the right-panel manager, the chart object that
// shows one of the right panel's cuts chosen by a panel type. The manager
// class implements this beside its cut base; the page views create it by
// class name and reach it only through here.
#pragma once

#include <cstdint>

class CKxBase;
class StockCodeInfo;

inline constexpr const char* kRightPanelManagerClass = "CCutRMainManager";

class IRightPanelManager {
public:
    virtual ~IRightPanelManager() = default;
    // Re-establishes the cut of the stored panel type for the security.
    virtual void RestorePanel(const StockCodeInfo* stock) = 0;
    virtual int SetPanelType(int type) = 0;
    virtual int GetPanelType() const = 0;
    // The market class (market type AND 0xF000) the panel was last chosen for.
    virtual uint16_t GetMarketClass() const = 0;
    virtual void SetMarketClass(uint16_t marketClass) = 0;
    // The lower panel's current table kind (40000-40041), -1 without one.
    virtual int GetLowerKind() const = 0;
    // The lower panel's table of a kind, or null.
    virtual CKxBase* GetKindTable(int kind) = 0;
    // 0 when the security is the one shown or either is missing.
    virtual int CompareStock(const StockCodeInfo* stock) = 0;
};
