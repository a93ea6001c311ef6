// The publishing dialog's HTML editor and its formatting tool bar as the
// dialog uses them. The HTML editor's own classes replace the plain default
// (a rich edit holding the document's text and an empty tool-bar strip)
// through the factory.
#pragma once

#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <functional>
#include <memory>
#include <string>

class CWnd;

class InfoSendEditor {
public:
    virtual ~InfoSendEditor() = default;
    // The editor in the rectangle, the tool bar in its strip; false on failure.
    virtual bool Create(CWnd* parent, const RECT& editor, const RECT& toolBar) = 0;
    virtual CWnd* EditorWindow() = 0;
    virtual CWnd* ToolBarWindow() = 0;
    virtual void LoadEmptyDocument() = 0;  // tool-bar command 4109
    virtual void SaveDocument() = 0;       // tool-bar command 33
    virtual std::string GetHtml() const = 0;
    virtual void SetHtml(const std::string& html) = 0;
};

using InfoSendEditorFactory = std::function<std::unique_ptr<InfoSendEditor>()>;
// Null: the plain default.
InfoSendEditorFactory& CurrentInfoSendEditorFactory();
std::unique_ptr<InfoSendEditor> MakeInfoSendEditor();
