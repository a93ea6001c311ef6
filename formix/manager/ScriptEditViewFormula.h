// The formula source view: a rich edit that colours comments, numbers,
// strings and keywords, and rewrites a keyword typed in another letter case
// as the keyword list writes it. Positions are character positions (a
// double-byte character and a line break count one).
#pragma once

#include <kxplat/DragDrop.h>
#include <kxplat/Menu.h>
#include <kxplat/RichEdit.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCompileErrorDlg;
class CGridCtrl;
class CCompletionList;
class CKxDataTip;
class CExpression;
class CExpressionMap;
class CFormulaEditFields;
class CValue;
class CFormulaPeriodDlg;

class CCompileEditView : public CRichEditCtrl {
    DECLARE_DYNAMIC(CCompileEditView)
public:
    CCompileEditView();
    ~CCompileEditView() override;

    // What CompileFormula returns for an empty text.
    static CExpression* const kNoText;

    // WM_USER+103: a text for the selection, or (wParam kInsertBody) a
    // formula whose body is appended with its parameters.
    struct InsertRecord {
        uint16_t caretOffset = 0;
        void* pointer = nullptr;
    };
    static constexpr UINT kInsertMessage = WM_USER + 103;
    static constexpr WPARAM kInsertBody = 0x800000;
    // WM_USER+105 from a formula tree: wParam 1 before the record is freed.
    static constexpr UINT kReleaseMessage = WM_USER + 105;

    // Compiles the text with the editor's fields into a new formula and stores
    // it in the formula map; null when a check fails or the text has errors.
    CExpression* CompileFormula(CFormulaEditFields* editor, int reserved = 0);
    // Command 1007: the period dialog, made on first use, reset and shown.
    // Its choice counts for the formula being edited when it is opened.
    void OpenPeriodDialog();
    // A formula loaded or started anew keeps its own default period until
    // the period dialog is opened for it.
    void ForgetPeriodChoice() { m_periodChosen = false; }
    CFormulaPeriodDlg* GetPeriodDialog() const { return m_pPeriodDlg.get(); }
    void SetErrorList(CCompileErrorDlg* errorList) { m_pErrorList = errorList; }
    // The completion popup, made on first use.
    CCompletionList* GetCompletionList();
    // Fills the list for word (or, not given, the word before the caret) and
    // shows it when it has rows, else hides it.
    void ShowCompletion(const std::string& word, bool wordGiven, int start, int end, int showCommand = SW_SHOW);
    // Command 32774 (Ctrl+Space): completion for the word before the caret.
    void OnCompleteWord();
    // The identifier (dots included) that ends at the caret, and its range.
    std::string WordBeforeCaret(long& start, long& caret) const;

    virtual void SetKeywords(const std::string&) {}
    virtual void ClearKeywords() {}
    // Mode 0: the help text for the word under the client point (word set);
    // mode 2: the word itself, start the position under the point and end
    // start plus the word's length.
    virtual std::string GetTipText(CPoint point, int mode, std::string& word, int32_t& start, int32_t& end);
    // The help text of the built-in function named word; empty for none.
    std::string GetFunctionHelp(const std::string& word) const;
    // The identifier touching a byte column of a line: identifier characters
    // left of it, and from it on identifier characters or dots.
    static std::string GetWordAtColumn(const std::string& line, size_t column);
    CKxDataTip* GetTip() const { return m_pTip.get(); }

    // Every built-in function of the function map as a keyword.
    void LoadFunctionKeywords();
    // The view position of a byte offset into the text the view hands out
    // (the offsets the compiler reports).
    static int32_t PositionOfByte(const std::string& text, int32_t byteOffset);
    static size_t ByteOfPosition(const std::string& text, int32_t position);
    void SetMaps(CExpressionMap* formulas, CExpressionMap* namedValues, CExpressionMap* functions)
    {
        m_pFormulaMap = formulas, m_pNamedValues = namedValues, m_pFunctionMap = functions;
    }

    // Context menu commands.
    enum : UINT { kCmdCopy = 57634, kCmdCut = 57635, kCmdPaste = 57637, kCmdSelectAll = 57642 };
    static constexpr UINT kContextMenu = 130;

protected:
    // Menu 130 ("剪切", "复制", "粘贴", "全选") at the click.
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    // The help of the function under the mouse, as a tip.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnClipboardCommand(UINT id);
    LRESULT OnInsert(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleaseFormula(WPARAM wParam, LPARAM lParam);
    // The password prompt for a protected formula; true when it may go on.
    bool AskPassword(const CExpression& formula);
    DECLARE_MESSAGE_MAP()

    void ShowNameTaken(CFormulaEditFields& editor, const std::string& name);
    bool CheckParamGrid(CGridCtrl& grid);
    void StoreCompiled(CFormulaEditFields& editor, CExpression* formula, const std::string& name, CValue* target,
                       bool renamed);

    CExpressionMap* m_pFormulaMap = nullptr;
    CExpressionMap* m_pNamedValues = nullptr;
    CExpressionMap* m_pFunctionMap = nullptr;
    CCompileErrorDlg* m_pErrorList = nullptr;
    std::unique_ptr<CFormulaPeriodDlg> m_pPeriodDlg;
    bool m_periodChosen = false;  // the dialog was opened for this formula
    std::unique_ptr<CCompletionList> m_pCompletion;
    std::unique_ptr<CMenu> m_pContextMenu;
    std::unique_ptr<CKxDataTip> m_pTip;
};

// The editor dialog whose fields compiles take when none is given.
CFormulaEditFields*& CurrentFormulaEditor();

// What caused the last change to the text; decides how much is recoloured.
enum class TextChangeKind : int32_t {
    None = 0,
    Other = 1,
    Replace = 2,  // replaced selection or typed character
    Delete = 3,
    Backspace = 4,
    Cut = 5,
    Paste = 6,
    MovedByCutAndPaste = 7,
};

class CScriptEditViewFormula : public CCompileEditView {
    DECLARE_DYNAMIC(CScriptEditViewFormula)
public:
    enum class TokenKind : uint8_t { Plain, Comment, Number, String, Keyword };
    struct ColourRun {
        int32_t start = 0;
        int32_t end = 0;
        TokenKind kind = TokenKind::Plain;
    };
    struct KeywordFix {
        int32_t start = 0;
        std::string text;  // the keyword as the list writes it
    };
    struct Scan {
        std::vector<ColourRun> runs;  // positions relative to the scanned text
        std::vector<KeywordFix> fixes;
        bool wantsWholeText = false;  // a comment opener met in a partial pass
    };

    void SetKeywords(const std::string& text) override;
    void ClearKeywords() override;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Colours start..end; a block comment met there colours the whole text.
    void Colorize(int32_t start, int32_t end, bool wholeText);
    Scan ScanColours(const std::string& text, bool wholeText) const;

    // Records what is about to change the text (before the change).
    void NoteChange(TextChangeKind kind, int32_t start, int32_t end);
    // A change the user made: typing a character (not a line break) sets the
    // typed flag, so the colouring pass offers completion for the word before
    // the caret; deleting and Enter set it only while the list is shown.
    void OnUserEdit();
    bool IsTyped() const { return m_bTyped; }
    // The range to recolour after a change of the noted kind.
    std::pair<int32_t, int32_t> RecolourRange(int32_t selStart, int32_t selEnd) const;

    static COLORREF ColourOf(TokenKind kind);
    std::string GetTipText(CPoint point, int mode, std::string& word, int32_t& start, int32_t& end) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTextChange();
    void OnCompileCommand();
    void OnOperatorButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // Finds the keyword list's spelling of identifier; empty when none.
    std::string KeywordForm(const std::string& identifier) const;
    void ApplyRun(const ColourRun& run, int32_t offset);
    void OfferCompletion();
    // The position of the character whose box (the size of "A") holds the
    // client point; -1 when none does.
    int32_t CharacterAt(CPoint point) const;
    static TextChangeKind ChangeKindOf(UINT message, WPARAM wParam);
    std::pair<int32_t, int32_t> LinesOf(int32_t from, int32_t to) const;

    int m_nCaseMode = 0;
    int m_nKeywordCorrection = 1;
    char m_chBlockCommentOpen = '{';
    char m_chBlockCommentClose = '}';
    std::string m_strLineComment = "//";
    std::string m_strStringDelimiters = "\"";
    std::string m_strKeywords;
    std::string m_strKeywordsLower;
    bool m_bBusy = false;
    bool m_bTyped = false;
    long m_nKnownLength = 0;  // the text's length after the last change seen
    TextChangeKind m_changeKind = TextChangeKind::None;
    int32_t m_nChangeStart = 0;
    int32_t m_nChangeEnd = 0;
    COleDropTarget m_dropRefusal;  // accepts nothing
};
