/*
 * Lists a pane with its page frame and gathers the requests of the listed panes into one batch.
 * Keys marked as forwarded go to the technical-analysis page, the rest to the base view.
 * ChangeStockAll takes one new serial for all packets, collects them first and sends them once at
 * the end.
 */
#include "ViewBlockPage.h"

#include "ViewTablePages.h"

#include <PageFrame.h>
#include <PageServices.h>
#include <RequestBatch.h>

namespace blockpage {

constexpr int32_t kTechPageType = -1;
constexpr uint32_t kBatchFlags = kRequestOperatorOne | 0x1;

bool CollectRequest(CKxView& view, int serial, PacketArray& packets, LengthArray& lengths)
{
    int16_t length = 0;
    PacketBuffer packet = view.MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    if (!packet || length <= 0)
        return false;
    // Packet and length are pushed together, keeping both arrays in step for the sender.
    packets.push_back(std::move(packet));
    lengths.push_back(length);
    return true;
}

}  // namespace blockpage

IMPLEMENT_DYNCREATE(CViewBlockPage, CViewCutPage)

void CViewBlockPage::OnInitialUpdate()
{
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{0, 0});
    if (CPageFrame* frame = GetParentChildFrame())
        frame->AddPageView(this);
}

void CViewBlockPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsForwardedKey(nRepCnt, nFlags)) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CPageFrame* tech = OpenPageByType(blockpage::kTechPageType, TRUE);
    CWnd* page = tech ? tech->GetCurrentCutPage() : nullptr;
    // The test against this keeps the key from being sent back to the pane that is handling it.
    if (page && page != this && ::IsWindow(page->GetSafeHwnd()))
        page->SendMessage(WM_KEYDOWN, nChar, kForwardedKeyMarker);
}

int CViewBlockPage::ChangeStockAll(int key, const StockCodeInfo*, int send)
{
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int built = 0;
    CPageFrame* frame = GetParentChildFrame();
    // VK_RETURN collects the listed panes only, 41 this pane only, and 34 both.
    if (frame && (key == VK_RETURN || key == 34)) {
        for (CWnd* window : frame->GetPageViews())
            if (auto* view = dynamic_cast<CViewCutPage*>(window))
                built += blockpage::CollectRequest(*view, serial, packets, lengths) ? 1 : 0;
    }
    if (key == 34 || key == 41)
        built += blockpage::CollectRequest(*this, serial, packets, lengths) ? 1 : 0;
    // The panes' own packets carry their codes; the batch adds no
    // subscription of its own.
    const CodeArray codes;
    if (built > 0 && send)
        SendRequests(serial, packets, lengths, codes, blockpage::kBatchFlags);
    // The code list stays empty, so the result is 0.
    return static_cast<int>(codes.size());
}
