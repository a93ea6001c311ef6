// The floating commentary window: pushed real-time commentary (0x0A08), one
// channel per answer, appended as entries of an owner-drawn list; entries
// that only announce their item open the information-tree page.
#pragma once

#include "CommentaryEntry.h"

#include <InfoRecords.h>
#include <QuorBaseDialog.h>

#include <kxplat/GdiObjects.h>
#include <kxplat/ListBox.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr UINT kCommentaryTemplateId = 465;
constexpr UINT kCommentaryListId = 1001;
constexpr COLORREF kCommentaryBlue = 0xE58A5C;

// What the window's caption zones and entries reach outside; unset entries
// do nothing (the archive zone then gets the base's handling).
struct CommentaryServices {
    std::function<void()> openSettings;  // the settings sheet's commentary page
    std::function<bool()> openArchive;   // command 28512 of the active page frame
    // The information-tree page over the channel's records, current may be null.
    std::function<void(CWnd* owner, const InfoMarkRecord* current, const std::vector<InfoMarkRecord>& records,
                       const std::string& title)>
        showTreePage;
};
CommentaryServices& GetCommentaryServices();

class CKxFloatWnd;

// The entry list: nothing selectable; clicks only open announced entries.
class CCommentaryList : public CListBox {
public:
    CCommentaryList() = default;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    const CommentaryEntry* EntryAt(CPoint point) const;
    CFont* EntryFont();

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowEntryCursor(CPoint point) const;
    CFont m_font;
};

class CKxFloatWnd : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CKxFloatWnd)
public:
    // ownerSlot (may be null) is cleared when the window goes.
    CKxFloatWnd(UINT templateId, CWnd* parent, CKxFloatWnd** ownerSlot);
    ~CKxFloatWnd() override;

    BOOL OnInitDialog() override;
    // 1 when taken (or not a commentary answer), 0 when refused.
    int OnCommentaryPush(const uint8_t* answer, size_t length);
    int IsChannelShown(int channel, int ignoreMaster) const;
    void AddRecord(const CommentaryRecord& record);
    void OpenEntry(const CommentaryEntry& entry);

    const std::string& CaptionText() const { return m_caption; }
    CCommentaryList* List() { return m_list.get(); }
    int EntryCount() const;

    LRESULT OnNcHitTest(CPoint point) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    // The caption zone under a client point: 1 close, 2 settings, 3 archive, 0 none.
    int CaptionZone(CPoint client) const;

    CRect m_margins{6, 20, 0, 0};
    std::string m_caption = "实时解盘";
    std::unique_ptr<CCommentaryList> m_list;
};

// The page frame's hand-over of a complete 0x0A08 answer: the one window is
// made on demand, closed again when its first answer is refused, else shown;
// the focus goes back where it was.
void HandOverCommentaryPush(CWnd* pageFrame, const uint8_t* answer, size_t length);
CKxFloatWnd*& CommentaryWindowSlot();
