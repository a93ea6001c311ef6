/*
 * Fills the shared grid host hooks with functions that find a grid's page, give its drawing
 * rectangle and test its state flags, then has the table windows install theirs.
 */
#include "ViewGridHooks.h"

#include "TableBaseWnd.h"
#include "ViewCutPage.h"

#include <GridHost.h>
#include <PageFrame.h>

void InstallViewGridHooks()
{
    GridHostHooks& hooks = GetGridHostHooks();
    hooks.parentCutPage = [](CWnd* grid) -> CWnd* {
        // The search starts at the grid's parent, so the nearest cut page or page frame wins.
        for (CWnd* parent = grid ? grid->GetParent() : nullptr; parent; parent = parent->GetParent())
            if (dynamic_cast<CViewCutPage*>(parent) || dynamic_cast<CPageFrame*>(parent))
                return parent;
        return nullptr;
    };
    hooks.hostDrawRect = [](CWnd* host, RECT* rect) {
        auto* view = dynamic_cast<CKxBaseView*>(host);
        if (!view || !rect)
            return false;
        *rect = view->GetViewRect();
        return true;
    };
    hooks.hostHasState = [](CWnd* host, int state) {
        auto* view = dynamic_cast<CKxBaseView*>(host);
        return view && view->TestViewFlags(static_cast<uint32_t>(state)) != 0;
    };
    InstallTableWindowGridHooks();
}
