// The print preview frame of a page view: the page as it prints, with the
// "操作" menu. The frame clears its owner's pointer to it when it closes.
#pragma once

#include <kxplat/Frame.h>
#include <kxplat/Menu.h>

class CKxBaseView;

class CQuorPrintWnd : public CFrameWnd {
public:
    // owner: the page frame; slot: where the view keeps this frame.
    CQuorPrintWnd(CWnd* owner, CQuorPrintWnd** slot, CKxBaseView* view);
    ~CQuorPrintWnd() override;

    BOOL LoadPreview();
    // The menu's commands by position: 打印, 下一页, 前一页, 放大, 缩小, 关闭.
    static const UINT kMenuCommands[6];

protected:
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    CWnd* m_owner;
    CQuorPrintWnd** m_slot;
    CKxBaseView* m_view;
    CMenu m_menu;
};
