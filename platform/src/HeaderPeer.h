// The header messages (HDM_*) and notifications (HDN_*) over a QHeaderView
// whose model holds the titles: a header control's own view, or the row of
// titles a list view shows above its items.
#pragma once

#include <QHeaderView>
#include <QPointer>

#include "ControlPeer.h"

namespace kx::controls {

class HeaderPeerBase : public ControlPeer {
public:
    HeaderPeerBase(HWND hwnd, DWORD style, QHeaderView* header);

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    QHeaderView* Header() const { return header_; }
    // A new empty section at the index (already clamped); its index, or -1
    // when the header refuses.
    virtual int InsertSection(int index) = 0;
    virtual bool RemoveSection(int index) = 0;
    UINT ColorMessage() const override { return 0; }

private:
    int Count() const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    int Insert(int index, const HDITEM& item);
    bool Set(int index, const HDITEM& item);
    bool Get(int index, HDITEM& item) const;
    bool SetOrder(int count, const int* order);

    QPointer<QHeaderView> header_;
};

}  // namespace kx::controls
