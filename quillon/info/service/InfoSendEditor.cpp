/*
 * Supplies the publishing dialog's editor: the installed factory's product if there is one,
 * otherwise a plain rich edit below an empty strip. The plain editor passes text through unchanged
 * in both directions, so HTML appears as its source.
 */
#include "InfoSendEditor.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Edit.h>
#include <kxplat/RichEdit.h>
#include <kxplat/Static.h>

namespace infosendeditor {

constexpr UINT kEditorId = 0xE801;
constexpr UINT kToolBarId = 0xE800;

// The document's text in a rich edit; the strip above stays empty.
class PlainInfoSendEditor : public InfoSendEditor {
public:
    // The strip is created first and the editor only if that worked; failure of either returns
    // false.
    bool Create(CWnd* parent, const RECT& editor, const RECT& toolBar) override
    {
        return m_toolBar.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, toolBar, parent, kToolBarId) &&
               m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                   ES_WANTRETURN,
                               editor, parent, kEditorId);
    }
    // Both windows are members, so these pointers are valid only as long as this object lives.
    CWnd* EditorWindow() override { return &m_editor; }
    CWnd* ToolBarWindow() override { return &m_toolBar; }
    void LoadEmptyDocument() override { m_editor.SetWindowText(""); }
    void SaveDocument() override {}
    std::string GetHtml() const override
    {
        std::string text;
        m_editor.GetWindowText(text);
        return text;
    }
    void SetHtml(const std::string& html) override { m_editor.SetWindowText(html.c_str()); }

private:
    CStatic m_toolBar;
    CRichEditCtrl m_editor;
};

}  // namespace infosendeditor

// Returns a reference to the one shared factory, so assigning to it installs another editor. Only
// later MakeInfoSendEditor calls notice; existing editors stay.
InfoSendEditorFactory& CurrentInfoSendEditorFactory()
{
    static InfoSendEditorFactory factory;
    return factory;
}

std::unique_ptr<InfoSendEditor> MakeInfoSendEditor()
{
    if (const InfoSendEditorFactory& factory = CurrentInfoSendEditorFactory())
        return factory();
    return std::make_unique<infosendeditor::PlainInfoSendEditor>();
}
