#include "HtmlInfoSendEditor.h"

#include <kxplat/Static.h>

#include <InfoSendEditor.h>

#include "HtmlEditor.h"
#include "HyperToolBar.h"

namespace {

constexpr UINT kPlaceholderId = 0xE802;
constexpr UINT kStripId = 0xE801;
constexpr UINT kToolBarId = 0xE800;

// The tool bar's strip: it holds the bar, takes its commands and the
// editor's notifications, and hands both to the bar.
class ToolBarStrip final : public CWnd {
public:
    CHyperToolBar bar;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_EDITOR_NOTIFY) {
            bar.UpdateState(int(wParam));
        } else if (message == WM_COMMAND && LOWORD(wParam) >= kFirstToolCommand && LOWORD(wParam) <= kLastToolCommand) {
            bar.OnToolCommand(LOWORD(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnSize(UINT type, int cx, int cy) override
    {
        CWnd::OnSize(type, cx, cy);
        if (bar.GetSafeHwnd())
            bar.MoveWindow(0, 0, cx, cy, TRUE);
    }
};

class HtmlInfoSendEditor final : public InfoSendEditor {
public:
    ~HtmlInfoSendEditor() override
    {
        // The view deletes itself with its window.
        if (m_editor && m_editor->GetSafeHwnd())
            m_editor->DestroyWindow();
    }

    bool Create(CWnd* parent, const RECT& editor, const RECT& toolBar) override
    {
        if (!m_placeholder.Create("", WS_CHILD, editor, parent, kPlaceholderId) ||
            !m_strip.Create(nullptr, "", WS_CHILD | WS_VISIBLE, toolBar, parent, kStripId))
            return false;
        m_editor = new CHtmlEditor;
        if (!m_editor->CreateInPlace(&m_placeholder, &m_strip, parent, 0, 1, 1)) {
            if (!m_editor->GetSafeHwnd())
                delete m_editor;
            m_editor = nullptr;
            return false;
        }
        const CRect strip(0, 0, toolBar.right - toolBar.left, toolBar.bottom - toolBar.top);
        if (!m_strip.bar.Create(&m_strip, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolBarId) ||
            !m_strip.bar.Create(kHyperToolBarResource, m_editor, &m_placeholder, 1))
            return false;
        m_strip.bar.MoveWindow(strip.left, strip.top, strip.Width(), strip.Height(), TRUE);
        return true;
    }
    CWnd* EditorWindow() override { return m_editor; }
    CWnd* ToolBarWindow() override { return &m_strip; }
    void LoadEmptyDocument() override { m_strip.bar.ExecCommand(4109); }
    void SaveDocument() override { m_strip.bar.ExecCommand(33); }
    std::string GetHtml() const override { return m_editor ? m_editor->GetEditDocument().GetHtml() : std::string(); }
    void SetHtml(const std::string& html) override
    {
        if (m_editor)
            m_editor->GetEditDocument().LoadHtml(html);
    }

private:
    CStatic m_placeholder;
    ToolBarStrip m_strip;
    CHtmlEditor* m_editor = nullptr;  // deletes itself with its window
};

}  // namespace

std::unique_ptr<InfoSendEditor> MakeHtmlInfoSendEditor() { return std::make_unique<HtmlInfoSendEditor>(); }
