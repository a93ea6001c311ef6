/*
 * Makes, looks up and tears down the control bars held in a frame's map from kind to bar.
 * CreateDialogToolBar sends a kind down one of two routes, the table of dialog bars or the docking
 * kit bars, and stores a bar only after its window exists. RemoveControlBarFromMap is the way out:
 * it takes the key away first, then detaches and deletes the bar by whichever ownership rule
 * applies.
 */
#include "ControlBarFactory.h"

#include "BarResources.h"
#include "DlgToolBarInfoTree.h"
#include "DlgToolBarInfoXiaDan.h"
#include "DlgToolBars.h"

#include <kxplat/Frame.h>

namespace {

struct DialogBarKind {
    uint16_t kind;
    UINT style;
};
// The control-bar styles the dialog bars are made with (0x0008: resizable).
constexpr DialogBarKind kDialogBarKinds[] = {
    {kBarKindRight, 0x4108},  {kBarKindInformation, 0x8208}, {kBarKindMain, 0x1408},
    {kBarKindStatus, 0x8200}, {kBarKindSecondStatus, 0x8200}, {kBarKindPage, 0x8200},
};

CDlgToolBarBase* NewDialogBar(uint16_t kind)
{
    switch (kind) {
    case kBarKindRight: return new CDlgToolBarRight;
    case kBarKindInformation:
        return GetBarServices().makeInformationBar ? GetBarServices().makeInformationBar() : nullptr;
    case kBarKindMain: return new CDlgToolBarMain;
    case kBarKindPage: return new CDlgToolBarPage;
    // Both status kinds land here and get the same class; the map key tells them apart.
    default: return new CDlgToolBarStatus;
    }
}

CControlBar* CreateDialogBarOfKind(const DialogBarKind& entry, CFrameWnd* frame, CWnd* parameter)
{
    CDlgToolBarBase* bar = NewDialogBar(entry.kind);
    if (!bar)
        return nullptr;
    if (!bar->Create(frame, IDD_EMPTY_DIALOG_BAR, entry.style, UINT(-1))) {
        delete bar;
        return nullptr;
    }
    if (auto* page = DYNAMIC_DOWNCAST(CDlgToolBarPage, bar))
        page->CreateTabStrip();
    if (auto* right = DYNAMIC_DOWNCAST(CDlgToolBarRight, bar); right && parameter && GetBarServices().linkViews)
        GetBarServices().linkViews(parameter, right->m_pRightView);
    return bar;
}

// The information tree and trading bars, docked as their kinds say.
CControlBar* CreateKitBar(CFrameWnd* frame, uint16_t kind)
{
    CExtControlBarQuor* bar = nullptr;
    if (kind == kBarKindTrading)
        bar = new CDlgToolBarInfoXiaDan;
    else
        bar = new CDlgToolBarInfoTree;
    if (!bar->CreateDockingBar(frame, DockingBarSpecOf(kind, frame))) {
        delete bar;
        return nullptr;
    }
    return bar;
}

const DialogBarKind* DialogBarKindOf(uint16_t kind)
{
    for (const DialogBarKind& entry : kDialogBarKinds)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

}  // namespace

CControlBar* FindControlBarByID(const ControlBarMap* bars, uint16_t kind)
{
    if (!bars)
        return nullptr;
    const auto it = bars->find(kind);
    return it == bars->end() ? nullptr : it->second;
}

DockingBarDef DockingBarSpecOf(uint16_t kind, CFrameWnd* frame)
{
    DockingBarDef def;
    def.kind = kind;
    CRect client;
    if (frame && frame->m_hWnd)
        frame->GetClientRect(&client);
    if (kind == kBarKindInfoTree) {
        def.style = 0x5040143C;
        if (frame)
            def.dockedHorz = def.dockedVert = def.floating = CSize(180, 900);
        return def;
    }
    def.style = 0x5000823C;
    def.dockSides = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
    if (frame) {
        const int height = client.Height(), width = client.Width();
        // Dividing before multiplying drops the remainder early: a client height of 605 gives 605
        // / 8 = 75, then 75 * 3 = 225.
        def.dockedHorz = def.dockedVert = CSize(200, height / 8 * 3);
        def.floating = CSize(width / 2, height / 2);
    }
    return def;
}

CControlBar* CreateDialogToolBar(ControlBarMap* bars, CFrameWnd* frame, CWnd* parameter, uint16_t kind)
{
    if (!bars)
        return nullptr;
    if (CControlBar* bar = FindControlBarByID(bars, kind)) {
        if (bar->m_hWnd && ::IsWindow(bar->m_hWnd))
            return bar;
        RemoveControlBarFromMap(bars, kind, true);
    }
    CControlBar* bar = nullptr;
    if (const DialogBarKind* entry = DialogBarKindOf(kind))
        bar = CreateDialogBarOfKind(*entry, frame, parameter);
    else if (kind == kBarKindInfoTree || kind == kBarKindTrading)
        bar = CreateKitBar(frame, kind);
    if (!bar)
        return nullptr;
    (*bars)[kind] = bar;
    return bar;
}

void RemoveControlBarFromMap(ControlBarMap* bars, uint16_t kind, bool destroy)
{
    if (!bars)
        return;
    const auto it = bars->find(kind);
    if (it == bars->end())
        return;
    CControlBar* bar = it->second;
    // The entry goes before any teardown, so code that runs while the window is destroyed no
    // longer finds this bar in the map. With destroy false nothing more happens and the bar object
    // lives on.
    bars->erase(it);
    if (!destroy || !bar)
        return;
    if (bar->m_hWnd) {
        // The frame must forget the bar and the hosted children must be let go while the whole
        // object still exists; once delete runs, the derived parts are gone before the base
        // destructor closes the window.
        if (CFrameWnd* frame = bar->GetDockingFrame())
            frame->RemoveControlBar(bar);
        if (auto* dialogBar = DYNAMIC_DOWNCAST(CDlgToolBarBase, bar))
            dialogBar->ReleaseChildren();
    }
    // Self-deleting kit bars go with their window; the dialog bars are the map's.
    if (bar->m_bAutoDelete) {
        // DestroyWindow ends in the bar deleting itself, so bar must not be touched after it, and
        // a delete here would free it twice.
        if (bar->m_hWnd)
            bar->DestroyWindow();
        return;
    }
    delete bar;
}

void DestroyControlBars(ControlBarMap* bars, bool destroy)
{
    if (!bars)
        return;
    // Each pass calls begin() afresh, because the removal invalidates the iterator. The key is
    // erased even when destroy is false, so the loop ends.
    while (!bars->empty())
        RemoveControlBarFromMap(bars, bars->begin()->first, destroy);
}
