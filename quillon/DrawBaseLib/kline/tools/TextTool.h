// The 文本 tool: one line of user text on a chart, typed into an in-place
// edit box over the tool.
#pragma once

#include "StraightTools.h"

#include <kxplat/Edit.h>

#include <array>
#include <memory>
#include <string>

class CDrawTextTool;

// The page frame installs the hook that makes it drop the next character
// message, so the key that opens the edit does not reach the frame too.
using SwallowNextCharacterHook = void (*)();
void SetSwallowNextCharacterHook(SwallowNextCharacterHook hook);

class CDrawLEdit : public CEdit {
    DECLARE_DYNCREATE(CDrawLEdit)
public:
    CDrawLEdit() = default;
    explicit CDrawLEdit(CDrawTextTool* tool) : m_pTool(tool) {}

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnChar(UINT character, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWindow) override;

private:
    void EndEditing();

    CDrawTextTool* m_pTool = nullptr;
};

class CDrawTextTool : public CDrawLineTool {
public:
    static constexpr size_t kTextBytes = 256;

    CDrawTextTool(const RECT& rect, CKxMinuteFigure* owner);
    ~CDrawTextTool() override;

    void Serialize(CArchive& ar) override;
    void CopyToolState(const CDrawLineTool& source) override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    HCURSOR GetHandleCursor(int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    int OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view) override;
    void OnOpen(BOOL handle, CKxView* view) override;
    CScreenSegment GetSegment(int index) override { return RectEdgeSegment(*this, index); }
    void DrawShape(CDC* dc) override;
    void DrawXor(CDC* dc, int penStyle) override;
    virtual void DrawFrame(CDC* dc);

    void BeginEdit(UINT key, CKxView* view);
    void EndEdit(const std::string& text, CWnd* window);

    std::string GetText() const { return std::string(m_text.data()); }
    void SetText(const std::string& text);
    CDrawLEdit* GetEdit() const { return m_pEdit.get(); }

private:
    // The text as drawn: trimmed, after one blank.
    std::string ShownText() const;

    std::unique_ptr<CDrawLEdit> m_pEdit;
    int32_t m_reserved = 0;
    std::array<char, kTextBytes> m_text{};
};
