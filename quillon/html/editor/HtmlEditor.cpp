#include "HtmlEditor.h"

#include "HyperDialogs.h"

#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Registry.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CHtmlEditor, CHtmlEditView)

namespace {

// Instances of the editor in this process; each takes its own ids.
int g_editorInstances = 0;

constexpr UINT kSourceIdBase = 55553;
constexpr UINT kViewIdBase = 55554;
constexpr UINT kReadinessPeriodMs = 100;
constexpr int kCmdCut = 16;
constexpr int kCmdRedo = 29;
constexpr int kCmdUndo = 43;
constexpr int kCmdSaveAs = 71;
constexpr int kCmdHorizontalRule = 2150;
constexpr int kCmdPaste = 26;
constexpr int kCmdHyperlink = 2124;
constexpr int kCmdOpen = 2000;
constexpr int kCmdImage = 2168;
constexpr int kCmdKeepSelection = 2410;
constexpr int kCmdAutoUrlDetect = 2400;
constexpr const char* kEmptyTemplate =
    "<HTML><HEAD><META http-equiv=MSThemeCompatible content=%s></HEAD><BODY><P></P></BODY></HTML>";

void WriteRegistryDword(HKEY root, const char* subKey, const char* name, DWORD value)
{
    HKEY key{};
    if (RegCreateKeyEx(root, subKey, 0, nullptr, 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void WriteRegistryString(HKEY root, const char* subKey, const char* name, const char* text)
{
    HKEY key{};
    if (RegCreateKeyEx(root, subKey, 0, nullptr, 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
    RegCloseKey(key);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The stream.

void CHtmlTextStream::SetData(std::string_view text)
{
    m_buffer.assign(text.data(), strnlen(text.data(), text.size()));
    m_position = 0;
}

HRESULT CHtmlTextStream::Read(void* buffer, ULONG size, ULONG* read)
{
    const size_t count = std::min<size_t>(size, m_buffer.size() - m_position);
    if (count)
        std::memcpy(buffer, m_buffer.data() + m_position, count);
    m_position += count;
    if (read)
        *read = ULONG(count);
    return count ? S_OK : S_FALSE;
}

// The source window.

BOOL CSourceEditWnd::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    const char* windowClass = "RichEdit20A";
    if (!m_richEdit20.Load("RICHED20.DLL")) {
        if (!m_richEdit32.Load("RICHED32.DLL"))
            return FALSE;
        windowClass = "RICHEDIT";
    }
    return CreateControl(windowClass, "", style, rect, parent, id, exStyle);
}

// The hook on the engine's window.

CEditorHookWnd::~CEditorHookWnd()
{
    if (m_surface)
        KxHookEditSurface(m_surface, nullptr);
}

BOOL CEditorHookWnd::Hook(HWND surface)
{
    if (!surface || !KxHookEditSurface(surface, this))
        return FALSE;
    m_surface = surface;
    return TRUE;
}

bool CEditorHookWnd::RunShortcut(UINT key)
{
    CDomDocument& document = m_editor.GetEditDocument();
    const auto engine = [this](int command) { m_editor.ExecCommand(command, DomVariant::Int(0), 1); };
    switch (key) {
    case 'H': engine(kCmdHorizontalRule); return true;
    case 'N': return true;  // no new window from the editor
    case 'O': document.InsertColumn(1); break;
    case 'R': document.InsertRow(1); break;
    case 'S': m_editor.SaveToFile(); return true;
    case 'T': document.InsertTable(2, 2); break;
    case 'X': engine(kCmdCut); return true;
    case 'Y': engine(kCmdRedo); return true;
    case 'Z': engine(kCmdUndo); return true;
    default: return false;
    }
    m_editor.DocumentChanged();
    return true;
}

BOOL CEditorHookWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || m_editor.IsSourceMode() || !m_editor.GetEditDocument().IsDesignMode())
        return FALSE;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shiftOrAlt = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0;
    if (control && !shiftOrAlt && RunShortcut(UINT(pMsg->wParam)))
        return TRUE;
    if (pMsg->wParam != VK_SPACE)
        return FALSE;
    m_editor.GetEditDocument().PasteHtml("&nbsp;");
    m_editor.DocumentChanged();
    return TRUE;
}

LRESULT CEditorHookWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU && !m_editor.IsSourceMode() && m_editor.GetEditDocument().IsDesignMode())
        return 0;
    const LRESULT result = KxCallEditSurfaceProc(m_surface, message, wParam, lParam);
    if (message == WM_KILLFOCUS)
        m_editor.NotifyOwner(kEditorFocusLost, false);
    else if (message == WM_COMMAND && LOWORD(wParam) == kCmdPaste)
        m_editor.ScheduleCheck();
    return result;
}

// The editor.

CHtmlEditor::CHtmlEditor() : m_hook(*this) {}

CHtmlEditor::~CHtmlEditor()
{
    if (m_source.GetSafeHwnd())
        m_source.DestroyWindow();
}

int CHtmlEditor::CreateInPlace(CWnd* placeholder, CWnd* owner, CWnd* parent, int bodyOnly, int themeCompatible,
                               int designMode)
{
    if (!placeholder || !parent)
        return 0;
    m_owner = owner;
    m_placeholder = placeholder;
    m_bodyOnly = bodyOnly;
    m_themeCompatible = themeCompatible;
    m_designMode = designMode;
    m_loaded = m_cleanUpPending = m_initialised = 0;
    m_messageParent = parent;

    CRect rect;
    placeholder->GetWindowRect(&rect);
    placeholder->ShowWindow(SW_HIDE);
    parent->ScreenToClient(&rect);

    m_instance = g_editorInstances++;
    // Each editor has ids of its own: the source window 55553 + 2i, the view 55554 + 2i.
    const UINT sourceId = kSourceIdBase + UINT(2 * m_instance);
    const UINT viewId = kViewIdBase + UINT(2 * m_instance);
    if (!m_source.Create(WS_EX_CLIENTEDGE,
                         WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                             ES_AUTOHSCROLL | ES_WANTRETURN | ES_DISABLENOSCROLL,
                         rect, parent, sourceId))
        return 0;
    if (!m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体"))
        return 0;
    OverrideUserStyles();
    if (!Create(nullptr, "DHtmlEditor", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, viewId))
        return 0;
    SetFont(&m_font, TRUE);
    m_source.SetFont(&m_font, TRUE);
    Navigate2("about:blank");
    return 1;
}

int CHtmlEditor::MoveEditor(int x, int y, int cx, int cy, UINT flags)
{
    if (!m_loaded)
        return 0;
    flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    int result = SetWindowPos(nullptr, x, y, cx, cy, flags);
    if (m_source.GetSafeHwnd())
        result = m_source.SetWindowPos(nullptr, x, y, cx, cy, flags);
    if (m_placeholder && m_placeholder->GetSafeHwnd())
        result = m_placeholder->SetWindowPos(nullptr, x, y, cx, cy, flags);
    return result;
}

void CHtmlEditor::ShowEditor(int visible)
{
    m_visible = visible;
    if (m_placeholder && m_placeholder->GetSafeHwnd())
        m_placeholder->ShowWindow(visible ? SW_HIDE : SW_SHOW);
    if (m_source.GetSafeHwnd())
        m_source.ShowWindow(visible && m_sourceMode ? SW_SHOW : SW_HIDE);
    if (GetSafeHwnd())
        ShowWindow(visible && !m_sourceMode ? SW_SHOW : SW_HIDE);
}

int CHtmlEditor::IsReady()
{
    return m_hook.GetSurface() && m_document.IsValid() && m_source.GetSafeHwnd() ? 1 : 0;
}

void CHtmlEditor::NewDocument()
{
    m_document.LoadHtml(kx::Format(kEmptyTemplate, m_themeCompatible == 1 ? "yes" : "no"));
}

void CHtmlEditor::SaveToFile()
{
    // There is no drive C: here; the user picks the file, from the home folder on.
    const char* home = std::getenv("HOME");
    const std::string initial = std::string(home ? home : ".") + "/DhtmlEdit.htm";
    CFileDialog dialog(FALSE, "htm", initial.c_str());
    if (dialog.DoModal() != IDOK)
        return;
    if (!ExecCommand(kCmdSaveAs, DomVariant::Text(kx::GbkToUtf16(dialog.GetPathName())), 1))
        MessageBox(m_messageParent ? m_messageParent->GetSafeHwnd() : HWND(), "Error saving the file", "Error",
                   MB_OK | MB_ICONERROR);
}

void CHtmlEditor::Copy()
{
    if (SendMessage(WM_COPY, kViewIdBase + UINT(2 * m_instance), 0) != 1)
        m_document.CopySelection();
}

int CHtmlEditor::GetEditMode() const
{
    if (m_sourceMode)
        return kModeSource;
    return m_document.IsDesignMode() ? kModeDesign : kModeBrowse;
}

int CHtmlEditor::QueryCommandStatus(int id) const
{
    const bool design = m_document.IsDesignMode() != 0;
    switch (id) {
    case kModeBrowse: return design ? 0 : OLECMDF_LATCHED;
    case kModeDesign: return design ? OLECMDF_LATCHED : 0;
    case kModeSource: return m_sourceMode ? OLECMDF_LATCHED : 0;
    default: return design ? m_document.QueryCommandStatus(id) : 0;
    }
}

int CHtmlEditor::ExecCommand(int id, const DomVariant& value, int prompt)
{
    if (id == kCmdOpen)
        return prompt ? OpenFile() : 0;
    DomVariant copy = value;
    if ((id == kCmdHyperlink || id == kCmdImage) && (copy.vt != VT_BSTR || copy.bstrVal.empty())) {
        std::string address;
        if (!prompt)
            return 0;
        // A cancelled prompt is the user's choice, not a failure of the command.
        if (!AskAddress(id, address) || address.empty())
            return 1;
        copy = DomVariant::Text(kx::GbkToUtf16(address));
    }
    const int result = m_document.ExecCommand(id, copy, prompt);
    if (result)
        DocumentChanged();
    return result;
}

int CHtmlEditor::QueryCommandValue(int id, std::string& text)
{
    DomVariant value;
    if (!m_document.QueryCommandValue(id, value)) {
        text.clear();
        return 0;
    }
    text = VariantToText(value);
    return 1;
}

void CHtmlEditor::SetMode(int source, int design)
{
    m_document.MakeImageSourcesAbsolute();
    if (source != m_sourceMode) {
        m_sourceMode = source;
        if (source) {
            m_document.CleanUp();
            const std::string text = m_bodyOnly ? m_document.GetBody(1).GetInnerHtml() : m_document.GetHtml();
            m_source.SetWindowText(ReplaceAll(text, "<BR>", "\r\n<BR>").c_str());
        } else {
            std::string text;
            m_source.GetWindowText(text);
            if (m_bodyOnly) {
                m_document.GetBody(1).SetInnerHtml(text);
                m_document.CleanUp();
            } else {
                m_document.LoadHtml(text);
            }
        }
    } else if (!m_sourceMode && (m_document.IsDesignMode() != 0) != (design != 0)) {
        const std::string text = m_document.GetHtml();
        GetEditDocument().GetEngine()->SetDesignMode(design ? "On" : "Off");
        m_document.LoadHtml(text);
    }
    RefreshLayout();
    ShowEditor(m_visible);
    NotifyOwner(kEditorUpdateUi, true);
}

int CHtmlEditor::OpenFile()
{
    CFileDialog dialog(TRUE, "htm", nullptr, OFN_FILEMUSTEXIST, "HTML 文件|*.htm;*.html|全部文件|*.*||", m_messageParent);
    if (dialog.DoModal() != IDOK)
        return 1;  // the user changed their mind
    std::string html;
    if (!kx::ReadWholeFile(dialog.GetPathName(), html))
        return 0;
    return m_document.LoadHtml(html);
}

bool CHtmlEditor::AskAddress(int command, std::string& address)
{
    RegisterHyperDialogResources();
    CHyperAddressPrompt dialog(m_messageParent, command == kCmdImage ? "插入图片" : "插入超链接");
    if (dialog.DoModal() != IDOK)
        return false;
    address = dialog.address;
    return true;
}

void CHtmlEditor::NotifyOwner(int code, bool post) const
{
    if (!m_owner || !m_owner->GetSafeHwnd())
        return;
    if (post)
        m_owner->PostMessage(WM_EDITOR_NOTIFY, WPARAM(code), 0);
    else
        m_owner->SendMessage(WM_EDITOR_NOTIFY, WPARAM(code), 0);
}

void CHtmlEditor::ScheduleCheck()
{
    m_cleanUpPending = 1;
    if (GetSafeHwnd())
        SetTimer(GetTimerId(), kReadinessPeriodMs);
}

void CHtmlEditor::DocumentChanged()
{
    RefreshLayout();
    OnUpdateUI();
}

void CHtmlEditor::OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel)
{
    // Only the editor's own loads open in the edited document.
    if (!kx::EqualsNoCase(lpszURL ? lpszURL : "", "about:blank"))
        *pbCancel = TRUE;
}

void CHtmlEditor::OnNavigateComplete2(LPCSTR)
{
    m_document.Attach(CHtmlEditView::GetEditDocument(), this);
    if (!m_initialised) {
        m_initialised = 1;
        m_document.GetEngine()->SetDesignMode(m_designMode ? "On" : "Off");
        NewDocument();
        DomVariant on{VT_BOOL, 0, -1, {}};
        ExecCommand(kCmdKeepSelection, on, 1);
        ExecCommand(kCmdAutoUrlDetect, on, 1);
        HookEngineWindow();
    }
    SetTimer(GetTimerId(), kReadinessPeriodMs);
}

void CHtmlEditor::HookEngineWindow()
{
    const HWND embedding = FindWindowEx(GetSafeHwnd(), HWND(), "Shell Embedding", nullptr);
    const HWND documentView = embedding ? FindWindowEx(embedding, HWND(), "Shell DocObject View", nullptr) : HWND();
    const HWND server = documentView ? FindWindowEx(documentView, HWND(), "Internet Explorer_Server", nullptr) : HWND();
    m_hook.Hook(server);
}

HRESULT CHtmlEditor::OnUpdateUI()
{
    NotifyOwner(kEditorUpdateUi, true);
    return CHtmlEditView::OnUpdateUI();
}

LRESULT CHtmlEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == GetTimerId()) {
        CheckReadiness();
        return 0;
    }
    return CHtmlEditView::WindowProc(message, wParam, lParam);
}

void CHtmlEditor::CheckReadiness()
{
    if (GetBusy() || !m_document.GetBody(0).IsValid())
        return;
    KillTimer(GetTimerId());
    if (!m_loaded) {
        m_loaded = 1;
        NotifyOwner(kEditorLoaded, false);
        NotifyOwner(kEditorCleaned, false);
    }
    if (m_cleanUpPending) {
        m_cleanUpPending = 0;
        m_document.CleanUp();
    }
    RefreshLayout();
    NotifyOwner(kEditorReady, true);
}

void CHtmlEditor::OverrideUserStyles()
{
    WriteRegistryDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet", 0);
    for (const char* name : {"Always Use My Colors", "Always Use My Font Face", "Always Use My Font Size"})
        WriteRegistryDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Settings", name, 0);
    WriteRegistryString(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images",
                        "yes");
}
