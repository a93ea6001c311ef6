/*
 * Finds the word of the report under the mouse and shows its tip. OnMouseMove asks WordAt, which
 * turns the point into a line and byte offset; ReportWordAround widens that to a word, and GetTip
 * looks it up as a key. Nothing is shown until CreateTip has made m_tip. Text is walked in whole
 * GBK characters, so that a double-byte one is never split.
 */
#include "ExchReportEdit.h"

#include <KxDataTip.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <cctype>
#include <vector>

namespace exch_report_edit {
constexpr char kTipFile[] = "EXCHTIP.INI";
constexpr char kTipSection[] = "设置";
constexpr int kLineBytes = 1024;
constexpr UINT kTipShowDelayMs = 50;

// The byte comes as unsigned because isalnum is undefined for negative values, which a plain char
// may hold.
bool IsWordByte(unsigned char c, bool forward)
{
    return std::isalnum(c) || (forward && c == '/');
}

// The characters of a GBK line as byte ranges.
struct LineChar {
    size_t at;
    size_t length;
};

std::vector<LineChar> SplitChars(const std::string& line)
{
    std::vector<LineChar> chars;
    // The step reads the entry just pushed, so chars is not empty when back() is called.
    for (size_t i = 0; i < line.size(); i += chars.back().length)
        chars.push_back({i, kx::CharLength(line, i)});
    return chars;
}

bool Continues(const std::string& line, const LineChar& c, bool forward)
{
    return c.length == 2 || IsWordByte(static_cast<unsigned char>(line[c.at]), forward);
}
}  // namespace exch_report_edit

// The slash counts only forward. In "盈利/亏损交易次数", an offset on 利 gives the whole text, while one on
// 亏 stops at the slash going back and gives "亏损交易次数". An offset past the end of the line starts
// behind the last character.
std::string ReportWordAround(const std::string& line, size_t offset)
{
    using exch_report_edit::Continues;
    const std::vector<exch_report_edit::LineChar> chars = exch_report_edit::SplitChars(line);
    size_t index = 0;
    while (index < chars.size() && chars[index].at + chars[index].length <= offset)
        ++index;
    size_t first = index;
    while (first > 0 && Continues(line, chars[first - 1], false))
        --first;
    size_t last = index;
    while (last < chars.size() && Continues(line, chars[last], true))
        ++last;
    if (first == last)
        return {};
    const size_t from = chars[first].at;
    const size_t to = last < chars.size() ? chars[last].at : line.size();
    return line.substr(from, to - from);
}

// Constructor and destructor stand here because unique_ptr needs the complete CKxDataTip to delete
// it, and the header only declares that class.
CExchReportEdit::CExchReportEdit() = default;

CExchReportEdit::~CExchReportEdit()
{
    if (m_tip && m_tip->m_hWnd)
        m_tip->DestroyWindow();
}

BOOL CExchReportEdit::Create(CWnd* parent, UINT id)
{
    if (!CRichEditCtrlEx::Create(parent, id))
        return FALSE;
    // ANDing with the inverted flag clears this one option and keeps the others.
    SetOptions(ECOOP_AND, ~DWORD(ECO_AUTOHSCROLL));
    return TRUE;
}

void CExchReportEdit::CreateTip()
{
    if (m_tip)
        return;
    m_tip = std::make_unique<CKxDataTip>();
    m_tip->Create(this, 0);
    // The delay is a static of CKxDataTip, so it holds for other tips of that class too.
    CKxDataTip::s_nShowDelay = exch_report_edit::kTipShowDelayMs;
}

std::string CExchReportEdit::GetTip(const std::string& word)
{
    const std::string file = GetSysPath(SysPathSetting) + exch_report_edit::kTipFile;
    return ReadProfileStringGrow(exch_report_edit::kTipSection, word.c_str(), "", file.c_str());
}

std::string CExchReportEdit::WordAt(CPoint point) const
{
    CClientDC dc(const_cast<CExchReportEdit*>(this));
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize cell = dc.GetTextExtent("a");
    // The old font goes back before the DC is released.
    if (old)
        dc.SelectObject(old);
    if (cell.cx <= 0 || cell.cy <= 0)
        return {};
    const int lines = GetLineCount();
    for (int line = GetFirstVisibleLine(); line >= 0 && line < lines; ++line) {
        const int start = LineIndex(line);
        std::string text(exch_report_edit::kLineBytes, '\0');
        // The text is cut to the length GetLine returns, dropping the unused zero bytes.
        text.resize(size_t(GetLine(line, text.data(), exch_report_edit::kLineBytes)));
        const std::vector<exch_report_edit::LineChar> chars = exch_report_edit::SplitChars(text);
        CPoint next = chars.empty() ? CPoint() : PosFromChar(UINT(start));
        for (size_t i = 0; i < chars.size(); ++i) {
            const CPoint at = next;
            // With a cell 16 high and the mouse at y 40, a line at 16 is skipped, one at 32 is
            // searched and one at 48 ends the search.
            if (at.y < point.y - cell.cy)
                break;  // the line lies above the mouse
            if (at.y > point.y)
                return {};
            // A character's cell reaches to the next character on its row: the
            // font is proportional, so a blank is narrower than a letter.
            next = PosFromChar(UINT(start + int(i) + 1));
            // After the last character of a row the next position is not further right on it, so
            // the width of "a" stands in.
            const LONG right = next.y == at.y && next.x > at.x ? next.x : at.x + cell.cx;
            // Positions count characters but ReportWordAround wants a byte offset, hence
            // chars[i].at and not i.
            if (point.x >= at.x && point.x < right && point.y < at.y + cell.cy)
                return ReportWordAround(text, chars[i].at);
        }
    }
    return {};
}

void CExchReportEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    const UINT buttonsOrKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;
    // No tip is looked up while a button, Shift or Ctrl is down, as when text is being selected.
    // The base class gets the move in either case.
    if (m_tip && !(nFlags & buttonsOrKeys)) {
        const std::string word = WordAt(point);
        const std::string tip = word.empty() ? std::string() : GetTip(word);
        if (!tip.empty()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            m_tip->ShowTip(screen.x, screen.y, word, tip, this, 0);
        }
    }
    CRichEditCtrlEx::OnMouseMove(nFlags, point);
}
