/*
 * Draws one line of text as a chart tool and lets the user retype it in a small edit box laid over
 * the tool. A key other than an arrow goes from OnKeyDown to BeginEdit, which fills and focuses
 * the box; Return, Escape or loss of focus leads to EndEditing, which hands the text to EndEdit
 * and hides the box. The tool creates the box on first use and owns it, while the box points back
 * with a raw pointer. The tool's rectangle follows the measured text, both on drawing and when an
 * edit ends.
 */
#include "TextTool.h"

#include <ToolRecordIo.h>

#include <ChartDC.h>
#include <KxMinuteFigure.h>
#include <KxView.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <strings.h>

namespace kxtexttool {

constexpr const char* kPrompt = "请输入文本";
constexpr UINT kEditId = 101;
constexpr int kTextPadding = 16;
constexpr int kMinimumEditBlanks = 18;
// Key code 1 opens the edit without loading the tool's text.
constexpr UINT kKeepEditText = 1;

// Null until SetSwallowNextCharacterHook has been called, so BeginEdit tests it before calling.
SwallowNextCharacterHook& SwallowHook()
{
    static SwallowNextCharacterHook hook = nullptr;
    return hook;
}

// The range 33 to 47 also covers the arrows, Insert and Delete, and 112 to 135 is F1 to F24. A
// letter such as 65 passes, and so does code 1, which BeginEdit relies on for kKeepEditText.
bool OpensEdit(UINT key)
{
    const bool paging = key >= 33 && key <= 47;
    const bool function = key >= 112 && key <= 135;
    return key != VK_TAB && key != VK_ESCAPE && !paging && !function;
}

// Strips blanks only, not tabs. For "  ab " the first other character is at 2 and the last at 3,
// so substr(2, 2) gives "ab"; a text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace kxtexttool

void SetSwallowNextCharacterHook(SwallowNextCharacterHook hook)
{
    kxtexttool::SwallowHook() = hook;
}

// ---------------------------------------------------------------- the edit

IMPLEMENT_DYNCREATE(CDrawLEdit, CEdit)

BOOL CDrawLEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        const UINT key = UINT(msg->wParam);
        const bool modified = GetKeyState(VK_CONTROL) != 0 || GetKeyState(VK_SHIFT) != 0 || GetKeyState(VK_TAB) != 0;
        // The edit's own keys never reach the page's accelerators.
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || modified) {
            // Returning TRUE ends the handling of this message, so the translation has to happen
            // here; without it no character message for Return or Escape would reach OnChar.
            TranslateMessage(msg);
            if (!(key == VK_ESCAPE && (GetStyle() & ES_MULTILINE)))
                DispatchMessage(msg);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

void CDrawLEdit::OnChar(UINT character, UINT repeat, UINT flags)
{
    // Both keys store the text; Escape does not bring back the old one.
    if (character == VK_RETURN || character == VK_ESCAPE)
        EndEditing();
    CEdit::OnChar(character, repeat, flags);
}

void CDrawLEdit::OnKillFocus(CWnd* newWindow)
{
    CEdit::OnKillFocus(newWindow);
    EndEditing();
}

void CDrawLEdit::EndEditing()
{
    // One edit can be ended twice, by a key in OnChar and then by the loss of focus. A hidden box
    // has already handed over its text, so the second call stops here.
    if (!IsWindowVisible())
        return;
    std::string text;
    GetWindowText(text);
    if (m_pTool)
        m_pTool->EndEdit(text, GetParent());
    ShowWindow(SW_HIDE);
}

// ---------------------------------------------------------------- the tool

CDrawTextTool::CDrawTextTool(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner)
{
    SetText(kxtexttool::kPrompt);
    LoadDefaults("Text");
}

CDrawTextTool::~CDrawTextTool()
{
    // The window goes while the tool's members still exist, because the box calls EndEdit through
    // its raw pointer when it loses the focus.
    if (m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->DestroyWindow();
}

void CDrawTextTool::SetText(const std::string& text)
{
    // At most 255 bytes, never ending inside a character.
    kx::CopyTruncated(m_text.data(), m_text.size(), text);
}

void CDrawTextTool::Serialize(CArchive& ar)
{
    CDrawLineTool::Serialize(ar);
    int32_t reserved = 0;
    ExchangeToolBytes(ar, &reserved, sizeof reserved);
    ExchangeToolBytes(ar, m_text.data(), UINT(m_text.size()));
    // GetText reads up to the first zero byte, so a loaded buffer must end in one whatever the
    // file held.
    m_text.back() = '\0';
}

void CDrawTextTool::CopyToolState(const CDrawLineTool& source)
{
    // The edit box is not copied: each tool opens its own, pointing back to itself.
    CDrawLineTool::CopyToolState(source);
    if (const auto* text = dynamic_cast<const CDrawTextTool*>(&source))
        m_text = text->m_text;
}

int CDrawTextTool::MoveTo(const RECT* rect, CKxView* view)
{
    // The result is 1 only if the rectangle changed. A null view is accepted and moves nothing,
    // which EndEdit uses when it passes m_pView unchecked.
    if (!rect || !view || EqualRect(rect, &m_rect))
        return 0;
    view->RedrawObject(nullptr);
    StoreRect(*rect, false);
    view->RedrawObject(nullptr);
    return 1;
}

HCURSOR CDrawTextTool::GetHandleCursor(int handle)
{
    return handle < 0 || (handle >= 1 && handle <= 8) ? KxLoadStandardCursor(IDC_SIZEALL) : HCURSOR();
}

void CDrawTextTool::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    RECT rect = m_rect;
    // The -1 that HitTest returns for a hit inside the text is negative and so passes this test.
    // Draw sets right and bottom again from the text, so of a drag only the new left and top last.
    if (handle == 0 || handle > 8 || !DragBy(x, y, rect))
        return;
    MoveTo(&rect, view);
}

int CDrawTextTool::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra)
{
    CRect rect(m_rect);
    rect.NormalizeRect();
    if (rect.PtInRect(POINT{x, y})) {
        m_lastMouse = POINT{x, y};
        return -1;
    }
    // A click elsewhere in the figure ends the edit.
    if (selected && m_pEdit && m_pEdit->GetSafeHwnd())
        m_pEdit->SendMessage(WM_KILLFOCUS);
    return CDrawLineTool::HitTest(x, y, view, selected, extra);
}

std::string CDrawTextTool::ShownText() const
{
    const std::string trimmed = kxtexttool::Trimmed(GetText());
    return trimmed.empty() ? std::string(" ") : " " + trimmed;
}

void CDrawTextTool::Draw(CChartDC* dc, const RECT* clip)
{
    if (!m_pOwnerFigure || !dc || !Intersects(clip))
        return;
    const CSize extent = dc->GetTextExtent(GetText());
    // With left at 100 and a text 60 wide, right becomes 100 + 60 + 16 = 176. This comes before
    // DrawShape, which takes its position from the same rectangle.
    m_rect.right = m_rect.left + extent.cx + kxtexttool::kTextPadding;
    m_rect.bottom = m_rect.top + extent.cy;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen pen(int(m_pen.style), std::max(m_pen.widthX, 1), COLORREF(m_pen.colour));
    CPen* oldPen = dc->SelectObject(&pen);
    DrawShape(dc);
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
    if (m_pOwnerFigure->IsSelectedTool(this))
        DrawTracker(dc, kTrackerSelected, clip);
}

void CDrawTextTool::DrawShape(CDC* dc)
{
    // The text stands at value point 1, so it follows the bars.
    const CScreenSegment top = GetSegment(1);
    if (top.IsEmpty())
        return;
    const COLORREF old = dc->SetTextColor(COLORREF(m_pen.colour));
    dc->TextOut(top.End1().x, top.End1().y + 1, ShownText());
    dc->SetTextColor(old);
}

void CDrawTextTool::DrawXor(CDC* dc, int penStyle)
{
    if (!dc)
        return;
    (void)penStyle;  // a text has no line style to replace
    const int oldRop = dc->SetROP2(R2_XORPEN);
    DrawShape(dc);
    dc->SetROP2(oldRop);
}

void CDrawTextTool::DrawFrame(CDC* dc)
{
    for (int edge : {1, 3, 5, 7})
        if (const CScreenSegment segment = GetSegment(edge); !segment.IsEmpty()) {
            dc->MoveTo(segment.End1());
            dc->LineTo(segment.End2());
        }
}

int CDrawTextTool::OnKeyDown(UINT character, UINT, UINT, CKxView* view)
{
    if (character == VK_LEFT || character == VK_RIGHT || character == VK_UP || character == VK_DOWN) {
        RECT rect = m_rect;
        OffsetRect(&rect, character == VK_LEFT ? -m_nStep : character == VK_RIGHT ? m_nStep : 0,
                   character == VK_UP ? -m_nStep : character == VK_DOWN ? m_nStep : 0);
        return MoveTo(&rect, view);
    }
    // The caller gets 1 for any key that is no arrow, even one for which BeginEdit opens nothing.
    BeginEdit(character, view);
    return 1;
}

void CDrawTextTool::OnOpen(BOOL, CKxView* view)
{
    ShowSheet("Text", view, true, m_text.data());
}

void CDrawTextTool::BeginEdit(UINT key, CKxView* view)
{
    CWnd* window = view ? view->GetWnd() : nullptr;
    if (!kxtexttool::OpensEdit(key) || !window)
        return;
    CRect rect;
    {
        CClientDC dc(window);
        const CSize blank = dc.GetTextExtent(" ");
        // The widest of three wins. With blanks 5 wide, a text of 12 bytes and a tool 76 wide,
        // these are 60, 90 and 76, so the box is 90 wide. Bytes are counted, not characters.
        const int width = std::max({blank.cx * int(GetText().size()), blank.cx * kxtexttool::kMinimumEditBlanks,
                                    int(m_rect.right - m_rect.left)});
        rect = CRect(m_rect.left, m_rect.top, m_rect.left + width, m_rect.top + blank.cy);
    }
    view->LPtoDPRect(&rect);
    // Later edits reuse the hidden box, so its place must be set again below for the tool's
    // present rectangle.
    if (!m_pEdit) {
        m_pEdit = std::make_unique<CDrawLEdit>(this);
        m_pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, window, kxtexttool::kEditId);
    }
    if (!m_pEdit->IsWindowVisible())
        m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->MoveWindow(&rect);
    // The prompt only stands in for a text not yet typed, so the box opens empty instead of making
    // the user delete it.
    if (key != kxtexttool::kKeepEditText)
        m_pEdit->SetWindowText(strcasecmp(m_text.data(), kxtexttool::kPrompt) == 0 ? "" : m_text.data());
    m_pEdit->SetFocus();
    // Selecting everything and then dropping the selection leaves the caret behind the last
    // character, ready for more typing.
    m_pEdit->SetSel(0, -1);
    m_pEdit->SetSel(-1, -1);
    if (kxtexttool::SwallowHook())
        kxtexttool::SwallowHook()();
}

void CDrawTextTool::EndEdit(const std::string& text, CWnd* window)
{
    // Leaving the box empty keeps the previous text and rectangle.
    if (text.empty())
        return;
    SetText(text);
    if (!window)
        return;
    CSize extent;
    {
        CClientDC dc(window);
        // The blank in front is measured too, because ShownText draws one.
        extent = dc.GetTextExtent(" " + GetText());
    }
    const RECT rect{m_rect.left, m_rect.top, m_rect.left + extent.cx + kxtexttool::kTextPadding,
                    m_rect.top + extent.cy};
    MoveTo(&rect, m_pView);
}
