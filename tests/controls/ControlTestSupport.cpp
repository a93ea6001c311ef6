/*
 * Logs what child controls send to their parent window, so that a test can check it after the
 * control has moved on. WindowProc turns each WM_NOTIFY, control WM_COMMAND and scroll message
 * into a Note, and Codes and Find read that list in order of arrival. Notification records are
 * copied at the size RecordSize gives for their code. Callbacks set by the test supply answers,
 * and the rest goes on to LoggingWnd.
 */
#include "ControlTestSupport.h"

namespace kxtest {

namespace {

size_t RecordSize(UINT code)
{
    // Notification codes count down from their base as unsigned values, so the name with the
    // larger offset is the lower bound: TVN_DELETEITEM lies below TVN_SELCHANGING.
    static const struct {
        UINT first, last;
        size_t size;
    } kSizes[] = {
        {TVN_DELETEITEM, TVN_SELCHANGING, sizeof(NMTREEVIEW)},
        {TVN_ENDLABELEDIT, TVN_BEGINLABELEDIT, sizeof(NMTVDISPINFO)},
        {UDN_DELTAPOS, UDN_DELTAPOS, sizeof(NMUPDOWN)},
        {LVN_ENDLABELEDIT, LVN_BEGINLABELEDIT, sizeof(NMLVDISPINFO)},
        {LVN_COLUMNCLICK, LVN_ITEMCHANGING, sizeof(NMLISTVIEW)},
        {HDN_ENDDRAG, HDN_ITEMCHANGED, sizeof(NMHEADER)},
        {DTN_DATETIMECHANGE, DTN_DATETIMECHANGE, sizeof(NMDATETIMECHANGE)},
        {EN_LINK, EN_LINK, sizeof(ENLINK)},
    };
    for (const auto& row : kSizes)
        if (code >= row.first && code <= row.last)
            return row.size;
    // For an unlisted code only the common header is copied, since reading more could run past the
    // sender's record.
    return sizeof(NMHDR);
}

}  // namespace

std::vector<UINT> ControlParent::Codes() const
{
    std::vector<UINT> codes;
    for (const Note& n : notes)
        codes.push_back(n.code);
    return codes;
}

// Gives the oldest match. The pointer goes stale when another note is added.
const ControlParent::Note* ControlParent::Find(UINT code) const
{
    for (const Note& n : notes)
        if (n.code == code)
            return &n;
    return nullptr;
}

LRESULT ControlParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const auto* bytes = reinterpret_cast<const BYTE*>(lParam);
        notes.push_back({message, UINT(header->idFrom), header->code,
                         std::vector<BYTE>(bytes, bytes + RecordSize(header->code)), 0});
        return answer ? answer(*header) : 0;
    }
    // Recorded but not answered here, so the base class still handles the command.
    if (message == WM_COMMAND && lParam)
        notes.push_back({message, LOWORD(wParam), HIWORD(wParam), {}, lParam});
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        notes.push_back({message, 0, LOWORD(wParam), {}, lParam});
        // The SHORT cast keeps negative positions negative.
        if (onScroll)
            onScroll(LOWORD(wParam), SHORT(HIWORD(wParam)), HWND(uint32_t(lParam)));
        return 0;
    }
    if ((message == WM_MEASUREITEM || message == WM_DRAWITEM) && ownerDraw) {
        ownerDraw(message, reinterpret_cast<void*>(lParam));
        return TRUE;
    }
    return LoggingWnd::WindowProc(message, wParam, lParam);
}

CPoint CentreOf(const RECT& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

}  // namespace kxtest
