/*
 * Colours formula source as it changes and offers completion for typed words. WindowProc notes the
 * kind and place of an edit before the control carries it out; afterwards OnTextChange, reached
 * through OnUserEdit or from WindowProc itself, picks the lines to recolour and hands them to
 * Colorize. Colorize scans the text into runs and keyword fixes, applies them through the
 * selection, and starts again over the whole text if a block comment turns up. While it works
 * m_bBusy is set, so its own edits are neither noted nor coloured again. Cursor translates between
 * byte offsets and the control's character positions throughout.
 */
#include "ScriptEditViewFormula.h"

#include <ExpressionMap.h>
#include <FunExpresion.h>

#include "CompletionList.h"
#include "FormulaEditFields.h"

#include <kxplat/Input.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

IMPLEMENT_DYNAMIC(CCompileEditView, CRichEditCtrl)
IMPLEMENT_DYNAMIC(CScriptEditViewFormula, CCompileEditView)

namespace scriptview {

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) > 0x7F; }
// The casts matter where char is signed: a negative value other than EOF is undefined behaviour
// for the isalpha family.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Walks a buffer byte by byte while counting character positions: a
// double-byte character and a "\r\n" pair each make one position.
class Cursor {
public:
    // Keeps a view, so the text must outlive the cursor.
    explicit Cursor(std::string_view text) : m_text(text) {}
    bool AtEnd() const { return m_byte >= m_text.size(); }
    // Past the end it yields '\0', which lets callers look ahead and loop over digits or
    // identifier characters without a bounds test.
    char Peek(size_t ahead = 0) const { return m_byte + ahead < m_text.size() ? m_text[m_byte + ahead] : '\0'; }
    bool StartsWith(std::string_view what) const { return m_text.substr(m_byte).starts_with(what); }
    size_t Byte() const { return m_byte; }
    int32_t Position() const { return m_position; }
    // Does not test for the end itself; callers make sure a character is left.
    void Next()
    {
        // "A", a double-byte character and "\r\n" are five bytes but three positions. A lead byte
        // that ends the text moves one byte only, so the cursor cannot pass the end.
        const bool pair = (IsLeadByte(Peek()) && m_byte + 1 < m_text.size()) || (Peek() == '\r' && Peek(1) == '\n');
        m_byte += pair ? 2 : 1;
        ++m_position;
    }
    // The count is in bytes; a pair that straddles the stop is taken whole.
    void Skip(size_t count)
    {
        const size_t stop = std::min(m_text.size(), m_byte + count);
        while (m_byte < stop)
            Next();
    }
    // Up to and including `closer`, or to the end of the text.
    void SkipPast(std::string_view closer)
    {
        const size_t found = m_text.find(closer, m_byte);
        Skip(found == std::string_view::npos ? m_text.size() - m_byte : found - m_byte + closer.size());
    }
    void SkipToLineEnd()
    {
        while (!AtEnd() && Peek() != '\r' && Peek() != '\n')
            Next();
    }

private:
    std::string_view m_text;
    size_t m_byte = 0;
    int32_t m_position = 0;
};

// A decimal number: digits, a point with digits, an exponent with digits.
void SkipNumber(Cursor& cursor)
{
    while (IsDigit(cursor.Peek()))
        cursor.Next();
    // The point belongs to the number only with a digit behind it: "3.5" is taken whole, "3.x"
    // stops after the 3.
    if (cursor.Peek() == '.' && IsDigit(cursor.Peek(1))) {
        cursor.Next();
        while (IsDigit(cursor.Peek()))
            cursor.Next();
    }
    const char sign = cursor.Peek(1);
    const bool signedExponent = (sign == '+' || sign == '-') && IsDigit(cursor.Peek(2));
    // "1e5" and "2e-3" are taken whole, while "1e" and "1e+" stop before the e, which then starts
    // an identifier.
    if ((cursor.Peek() == 'e' || cursor.Peek() == 'E') && (IsDigit(sign) || signedExponent)) {
        cursor.Skip(signedExponent ? 2 : 1);
        while (IsDigit(cursor.Peek()))
            cursor.Next();
    }
}

}  // namespace scriptview

// --- CCompileEditView --------------------------------------------------------

size_t CCompileEditView::ByteOfPosition(const std::string& text, int32_t position)
{
    // In "a", a double-byte character and "b", position 2 gives byte 3. A position past the end
    // gives the text's size.
    scriptview::Cursor cursor(text);
    while (!cursor.AtEnd() && cursor.Position() < position)
        cursor.Next();
    return cursor.Byte();
}

int32_t CCompileEditView::PositionOfByte(const std::string& text, int32_t byteOffset)
{
    scriptview::Cursor cursor(text);
    // A negative offset counts as 0. An offset inside a pair gives the position after it: byte 2
    // of "a", a double-byte character and "b" gives position 2.
    while (!cursor.AtEnd() && cursor.Byte() < size_t(std::max(byteOffset, 0)))
        cursor.Next();
    return cursor.Position();
}

void CCompileEditView::LoadFunctionKeywords()
{
    if (!m_pFunctionMap)
        return;
    std::string keywords;
    for (const auto& [key, value] : m_pFunctionMap->GetEntries()) {
        const auto* function = dynamic_cast<const CFunExpresion*>(value);
        // Entries that are not CFunExpresion objects or have category 0 do not become keywords.
        // The spaces around each name are what KeywordForm matches whole words by.
        if (function && function->GetCategory() != 0)
            keywords += " " + key + " ";
    }
    SetKeywords(keywords);
}

// --- CScriptEditViewFormula ----------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptEditViewFormula, CCompileEditView)
    ON_CONTROL_REFLECT(EN_CHANGE, &CScriptEditViewFormula::OnUserEdit)
    ON_COMMAND(1006, &CScriptEditViewFormula::OnCompileCommand)
    ON_COMMAND(1007, &CScriptEditViewFormula::OpenPeriodDialog)
    ON_COMMAND_RANGE(1124, 1135, &CScriptEditViewFormula::OnOperatorButton)
END_MESSAGE_MAP()

void CScriptEditViewFormula::OnCompileCommand() { CompileFormula(CurrentFormulaEditor()); }

void CScriptEditViewFormula::OnOperatorButton(UINT id)
{
    // The order follows command ids 1124 to 1135, so 1124 inserts "+" and 1133 inserts ":=";
    // change the list and the command range together.
    static const char* const operators[] = {"+", "-", "*", "/", "(", ")", "=", "!", ".", ":=", ":", "^"};
    const std::string text = std::string(" ") + operators[id - 1124] + " ";
    ReplaceSel(text.c_str(), TRUE);
    // Hands the focus back to the view, so typing can go on behind the operator.
    SetFocus();
}

BOOL CScriptEditViewFormula::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CRichEditCtrl::Create(style | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN, rect, parent, id))
        return FALSE;
    CHARFORMAT format;
    format.dwMask = CFM_BOLD | CFM_FACE | CFM_COLOR;
    format.dwEffects = CFE_BOLD;
    std::snprintf(format.szFaceName, sizeof format.szFaceName, "%s", "宋体");
    SetDefaultCharFormat(format);
    // Without ENM_CHANGE a rich edit sends no EN_CHANGE, and OnUserEdit would not run for typed
    // text.
    SetEventMask(ENM_CHANGE | ENM_SELCHANGE | ENM_MOUSEEVENTS);
    // Text dragged in from elsewhere is refused: the source is typed, inserted
    // or pasted only.
    m_dropRefusal.Register(this);
    return TRUE;
}

void CScriptEditViewFormula::SetKeywords(const std::string& text)
{
    // Adds to the list and replaces nothing; call ClearKeywords first to start anew. The
    // lower-case copy is rebuilt byte for byte, so an offset in one string holds in the other.
    m_strKeywords += text;
    m_strKeywordsLower = m_nCaseMode == 0 ? scriptview::Lower(m_strKeywords) : m_strKeywords;
}

void CScriptEditViewFormula::ClearKeywords()
{
    m_strKeywords.clear();
    m_strKeywordsLower.clear();
}

COLORREF CScriptEditViewFormula::ColourOf(TokenKind kind)
{
    // A COLORREF has blue in its high byte: comments are green, numbers and strings magenta,
    // keywords blue and the rest black.
    switch (kind) {
    case TokenKind::Comment: return 0x008000;
    case TokenKind::Number:
    case TokenKind::String: return 0xFF00FF;
    case TokenKind::Keyword: return 0xFF0000;
    case TokenKind::Plain: break;
    }
    return 0x000000;
}

std::string CScriptEditViewFormula::KeywordForm(const std::string& identifier) const
{
    // With the list " MA  EMA ", "ma" becomes the probe " ma ", found at 0, and two characters
    // from offset 1 give "MA". The spaces keep it from matching inside EMA.
    const std::string probe = " " + (m_nCaseMode == 0 ? scriptview::Lower(identifier) : identifier) + " ";
    const size_t found = m_strKeywordsLower.find(probe);
    return found == std::string::npos ? std::string() : m_strKeywords.substr(found + 1, identifier.size());
}

// Splits the text in one pass into runs that join without gaps. If x is no keyword, "x+12" gives a
// plain run 0 to 2 and a number run 2 to 4.
CScriptEditViewFormula::Scan CScriptEditViewFormula::ScanColours(const std::string& text, bool wholeText) const
{
    using scriptview::Cursor;
    Scan scan;
    Cursor cursor(text);
    const auto add = [&](int32_t start, TokenKind kind) { scan.runs.push_back({start, cursor.Position(), kind}); };
    const std::string blockOpen(1, m_chBlockCommentOpen), blockClose(1, m_chBlockCommentClose);
    int32_t plainStart = 0;
    while (!cursor.AtEnd()) {
        const int32_t start = cursor.Position();
        const char c = cursor.Peek();
        const bool blockComment = c == m_chBlockCommentOpen || cursor.StartsWith("/*");
        if (blockComment && !wholeText) {
            // The comment may close beyond this range: only the whole text tells.
            scan.runs.clear();
            scan.fixes.clear();
            scan.wantsWholeText = true;
            return scan;
        }
        // Each branch consumes its token whole, so "//" inside a string or a quote inside a
        // comment starts nothing new.
        TokenKind kind = TokenKind::Plain;
        if (blockComment) {
            cursor.SkipPast(c == m_chBlockCommentOpen ? blockClose : "*/");
            kind = TokenKind::Comment;
        } else if (cursor.StartsWith(m_strLineComment)) {
            cursor.SkipToLineEnd();
            kind = TokenKind::Comment;
        } else if (m_strStringDelimiters.find(c) != std::string::npos) {
            cursor.Next();
            // A string ends at the delimiter that opened it or, unclosed, before the line break,
            // so a missing quote colours no further than its line.
            while (!cursor.AtEnd() && cursor.Peek() != c && cursor.Peek() != '\r' && cursor.Peek() != '\n')
                cursor.Next();
            if (cursor.Peek() == c)
                cursor.Next();
            kind = TokenKind::String;
        } else if (scriptview::IsDigit(c)) {
            scriptview::SkipNumber(cursor);
            kind = TokenKind::Number;
        } else if (scriptview::IsIdentStart(c)) {
            const size_t from = cursor.Byte();
            // Digits are taken here too, so the 5 of "MA5" is never coloured as a number.
            while (scriptview::IsIdentChar(cursor.Peek()))
                cursor.Next();
            const std::string identifier = text.substr(from, cursor.Byte() - from);
            const std::string form = KeywordForm(identifier);
            if (!form.empty()) {
                kind = TokenKind::Keyword;
                // Noted only when the spelling differs, so text that is already right is not
                // replaced.
                if (m_nCaseMode == 0 && m_nKeywordCorrection == 1 && form != identifier)
                    scan.fixes.push_back({start, form});
            }
        } else {
            cursor.Next();
        }
        // plainStart stays put, so neighbouring plain characters and identifiers grow into one
        // run.
        if (kind == TokenKind::Plain)
            continue;
        if (plainStart < start)
            scan.runs.push_back({plainStart, start, TokenKind::Plain});
        add(start, kind);
        plainStart = cursor.Position();
    }
    if (plainStart < cursor.Position())
        scan.runs.push_back({plainStart, cursor.Position(), TokenKind::Plain});
    return scan;
}

void CScriptEditViewFormula::ApplyRun(const ColourRun& run, int32_t offset)
{
    // Formatting works on the selection, so this moves it; Colorize saves and restores the user's.
    SetSel(offset + run.start, offset + run.end);
    CHARFORMAT current;
    GetSelectionCharFormat(current);
    const COLORREF colour = ColourOf(run.kind);
    const DWORD bold = 0;  // every token colour of the formula view is plain
    // The mask bits tell whether the whole selection shares a colour and weight. Only then can a
    // matching run be left alone; a mixed one is formatted anew.
    if ((current.dwMask & CFM_COLOR) && current.crTextColor == colour && (current.dwMask & CFM_BOLD) &&
        (current.dwEffects & CFE_BOLD) == bold)
        return;
    CHARFORMAT format;
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.crTextColor = colour;
    format.dwEffects = bold;
    SetSelectionCharFormat(format);
}

void CScriptEditViewFormula::Colorize(int32_t start, int32_t end, bool wholeText)
{
    // Nothing to colour, as on an emptied line: the typed flag is dropped and an open completion
    // list hidden.
    if (start >= end) {
        m_bTyped = false;
        if (m_pCompletion && m_pCompletion->m_hWnd)
            m_pCompletion->ShowWindow(SW_HIDE);
        return;
    }
    long savedStart = 0, savedEnd = 0;
    GetSel(savedStart, savedEnd);
    // The selection and text changes below come back through WindowProc and the change
    // notification; this flag makes those handlers ignore them.
    m_bBusy = true;
    HideSelection(TRUE, FALSE);
    SetSel(start, end);
    const Scan scan = ScanColours(GetSelText(), wholeText);
    if (!scan.wantsWholeText) {
        // A fix keeps the keyword's length, so every position stays valid.
        for (const KeywordFix& fix : scan.fixes) {
            // Scan positions count from the start of the range: with start 10, a two-letter fix at
            // 4 selects 14 to 16.
            SetSel(start + fix.start, start + fix.start + int32_t(fix.text.size()));
            ReplaceSel(fix.text.c_str(), TRUE);
        }
        for (const ColourRun& run : scan.runs)
            ApplyRun(run, start);
    }
    SetSel(savedStart, savedEnd);
    HideSelection(FALSE, FALSE);
    m_bBusy = false;
    // Runs again at most once, since a scan of the whole text never asks for more. The typed flag
    // is left set for that second pass, which then offers the completion.
    if (scan.wantsWholeText)
        Colorize(0, int32_t(GetTextLength()), true);
    else if (std::exchange(m_bTyped, false))
        OfferCompletion();
}

int32_t CScriptEditViewFormula::CharacterAt(CPoint point) const
{
    CClientDC dc(const_cast<CScriptEditViewFormula*>(this));
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize box = dc.GetTextExtent("A");
    if (old)
        dc.SelectObject(old);
    // The nearest position may be the boundary after the character pointed at.
    const int32_t nearest = CharFromPos(point);
    // For a click on the right half of the character at 4 the nearest position may be 5, so 4 is
    // tried as well.
    for (const int32_t position : {nearest, nearest - 1}) {
        if (position < 0 || position >= GetTextLength())
            continue;
        const CPoint corner = PosFromChar(UINT(position));
        if (CRect(corner, box).PtInRect(point))
            return position;
    }
    return -1;
}

std::string CScriptEditViewFormula::GetTipText(CPoint point, int mode, std::string& word, int32_t& start,
                                               int32_t& end)
{
    word.clear();
    const int32_t position = CharacterAt(point);
    if (position < 0)
        return {};
    std::string text;
    GetWindowText(text);
    const size_t byte = ByteOfPosition(text, position);
    // The search ends one byte before the character, so a break at the character itself does not
    // count as the start of its line. Byte 0 has nothing before it and is handled apart on the
    // next line.
    const size_t lineStart = text.find_last_of("\r\n", byte == 0 ? std::string::npos : byte - 1);
    const size_t from = lineStart == std::string::npos || byte == 0 ? 0 : lineStart + 1;
    const size_t lineEnd = std::min(text.find_first_of("\r\n", from), text.size());
    // In "a:=1\r\nMA(5)" the A is byte 7 and its line starts at 6, so the word is looked up at
    // column 1.
    word = GetWordAtColumn(text.substr(from, lineEnd - from), byte - from);
    if (mode == 2) {
        start = position;
        end = position + int32_t(word.size());
        return word;
    }
    // In this mode start and end are left as the caller had them; only word is filled.
    return GetFunctionHelp(word);
}

void CScriptEditViewFormula::OfferCompletion()
{
    long start = 0, caret = 0;
    const std::string word = WordBeforeCaret(start, caret);
    // Shown without taking the focus: typing goes on in the view.
    ShowCompletion(word, true, int(start), int(caret), SW_SHOWNA);
}

void CScriptEditViewFormula::OnUserEdit()
{
    // Changes made by Colorize itself must not count as typing.
    if (m_bBusy)
        return;
    const long length = GetTextLength();
    long start = 0, caret = 0;
    GetSel(start, caret);
    std::string text;
    GetWindowText(text);
    const size_t caretByte = ByteOfPosition(text, int32_t(caret));
    const bool lineBreak = caretByte > 0 && (text[caretByte - 1] == '\n' || text[caretByte - 1] == '\r');
    // Shorter text means something was deleted. Equal length still counts as typing, since one
    // character may have replaced another.
    const bool typedCharacter = length >= m_nKnownLength && caretByte > 0 && !lineBreak;
    const bool listShown = m_pCompletion && m_pCompletion->m_hWnd && m_pCompletion->IsWindowVisible();
    // Has to be set before OnTextChange, because the colouring pass it starts reads and clears the
    // flag.
    m_bTyped = typedCharacter || listShown;
    if (CFormulaEditFields* editor = CurrentFormulaEditor())
        editor->SelectResultTab(0);
    OnTextChange();
}

void CScriptEditViewFormula::NoteChange(TextChangeKind kind, int32_t start, int32_t end)
{
    if (kind == TextChangeKind::Paste && m_changeKind == TextChangeKind::Cut)
        kind = TextChangeKind::MovedByCutAndPaste;
    const bool keepRange = m_changeKind == TextChangeKind::MovedByCutAndPaste;
    m_changeKind = kind;
    if (!keepRange)
        m_nChangeStart = start, m_nChangeEnd = end;
}

// Widens a range to whole lines, without the last line's break. In "ab\r\ncd", 4 to 4 becomes 3 to
// 5: the break is position 2 and the second line starts at 3.
std::pair<int32_t, int32_t> CScriptEditViewFormula::LinesOf(int32_t from, int32_t to) const
{
    // Line breaks are one position each in the text the view hands out.
    std::string text;
    GetWindowText(text);
    scriptview::Cursor cursor(text);
    int32_t lineStart = 0, first = 0, last = -1;
    while (last < 0) {
        const bool lineEnds = cursor.AtEnd() || cursor.Peek() == '\r' || cursor.Peek() == '\n';
        // The second condition keeps the latest line start for a from that lies past the end of
        // the text.
        if (cursor.Position() == from || (lineEnds && cursor.Position() < from))
            first = lineStart;
        if (lineEnds && cursor.Position() >= to)
            last = cursor.Position();
        if (cursor.AtEnd())
            break;
        cursor.Next();
        if (lineEnds)
            lineStart = cursor.Position();
    }
    // Never narrower than the range asked for, even when to lies past the end.
    return {std::min(first, from), std::max(last, to)};
}

std::pair<int32_t, int32_t> CScriptEditViewFormula::RecolourRange(int32_t selStart, int32_t selEnd) const
{
    switch (m_changeKind) {
    case TextChangeKind::None:
    case TextChangeKind::Delete:
    case TextChangeKind::Backspace:
    case TextChangeKind::Cut: return LinesOf(selStart, selEnd);
    case TextChangeKind::Replace:
    // The caret now stands behind the new text and the noted start before it: 30 positions pasted
    // at 10 give the lines of 10 to 40.
    case TextChangeKind::Paste: return LinesOf(std::min(m_nChangeStart, selStart), selEnd);
    case TextChangeKind::MovedByCutAndPaste: {
        // Both ends of the move: the pasted lines and the line it was cut from.
        const auto pasted = LinesOf(selStart, selEnd);
        const auto source = LinesOf(m_nChangeStart < selStart ? m_nChangeStart : m_nChangeEnd,
                                    m_nChangeStart < selStart ? m_nChangeStart : m_nChangeEnd);
        return {std::min(pasted.first, source.first), std::max(pasted.second, source.second)};
    }
    case TextChangeKind::Other: break;
    }
    // For a key whose effect on the text is not known in advance, everything is recoloured.
    return {0, int32_t(GetTextLength())};
}

TextChangeKind CScriptEditViewFormula::ChangeKindOf(UINT message, WPARAM wParam)
{
    switch (message) {
    case EM_REPLACESEL:
    case WM_CHAR: return TextChangeKind::Replace;
    case WM_KEYDOWN:
        // Any other key is noted as Other, but a WM_CHAR that follows notes Replace over it before
        // the character goes in.
        return wParam == VK_BACK ? TextChangeKind::Backspace
               : wParam == VK_DELETE ? TextChangeKind::Delete
                                     : TextChangeKind::Other;
    case WM_CUT: return TextChangeKind::Cut;
    case WM_PASTE: return TextChangeKind::Paste;
    default: return TextChangeKind::None;
    }
}

LRESULT CScriptEditViewFormula::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const TextChangeKind kind = ChangeKindOf(message, wParam);
    if (!m_bBusy && kind != TextChangeKind::None) {
        long start = 0, end = 0;
        // Read before the base class handles the message; afterwards the selection already
        // reflects the edit.
        GetSel(start, end);
        NoteChange(kind, start, end);
    }
    const LRESULT result = CCompileEditView::WindowProc(message, wParam, lParam);
    // The control reports no change for edits made by message; colour them here.
    if (message == EM_REPLACESEL || message == WM_CUT || message == WM_PASTE)
        OnTextChange();
    else if (message == WM_SETTEXT)
        m_nKnownLength = GetTextLength();
    return result;
}

void CScriptEditViewFormula::OnTextChange()
{
    // A keyword fix made by Colorize arrives here through WindowProc; without this test it would
    // start a colouring pass within the running one.
    if (m_bBusy)
        return;
    long start = 0, end = 0;
    GetSel(start, end);
    if (m_changeKind == TextChangeKind::MovedByCutAndPaste && start == end)
        m_changeKind = TextChangeKind::Paste;
    const auto [from, to] = RecolourRange(start, end);
    // A noted kind serves one pass. A change that comes without one recolours only the lines of
    // the selection.
    m_changeKind = TextChangeKind::None;
    Colorize(from, to, false);
    // OnUserEdit compares the next edit's length with this one to tell typing from deleting.
    m_nKnownLength = GetTextLength();
}
