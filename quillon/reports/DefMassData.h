// The big-order tab ("单") of the right-hand panel: a band strip with the
// current band and a settings button above the big-order grid.
#pragma once

#include "DefRightBase.h"

#include <memory>

class CQuorButton;
class CGridMassData;

class CDefMassData : public CDefRightBase {
    DECLARE_DYNCREATE(CDefMassData)
public:
    CDefMassData();
    ~CDefMassData() override;

    void DestroyGrid() override;
    CKxGridTable* CreateGrid() override;
    LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam) override;
    void LayoutGrid(const RECT& rect) override;
    void DrawHeader(CDC* dc, const RECT& client) override;
    // Commands 4096-4352; the settings button sends 4097.
    void OnSettingCommand(UINT id);

    // " >= %i手 < %i手的大单" of the grid's band.
    std::string BandText() const;
    CGridMassData* MassGrid() const;

    std::unique_ptr<CQuorButton> m_pButton;

    static constexpr UINT kSettingButton = 4097;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    DECLARE_MESSAGE_MAP()
};
