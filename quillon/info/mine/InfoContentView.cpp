#include "InfoContentView.h"

#include "InfoBrowserResources.h"
#include "InfoContentText.h"

#include <kxplat/File.h>
#include <kxplat/HtmlView.h>

namespace {

constexpr const char* kBlankPage = "about:blank";

class CInfoHtmlPane : public CHtmlView, public InfoContentView {
public:
    CWnd* Window() override { return this; }
    void ShowContent(const std::string& text, int mode) override
    {
        m_address.clear();
        m_text = mode == 0 ? std::string() : text;
        m_markup = IsHtmlContent(m_text) ? m_text : PlainTextAsHtml(m_text);
        Show();
    }
    void OpenUrl(const std::string& address, int) override
    {
        // The program's own pages are read as they are; nothing else is opened here.
        m_address = address;
        m_text.clear();
        CFile file;
        if (file.Open(address.c_str(), CFile::modeRead | CFile::shareDenyNone)) {
            m_text.resize(size_t(file.GetLength()));
            m_text.resize(file.Read(m_text.data(), UINT(m_text.size())));
        }
        m_markup = m_text;
        Show();
    }
    bool GetPageText(std::string& text, bool& browserState) const override
    {
        text = m_text;
        browserState = !m_address.empty();
        return true;
    }
    std::string CurrentAddress() const override { return m_address; }

protected:
    void OnBeforeNavigate2(LPCSTR url, DWORD, LPCSTR, const std::vector<BYTE>&, LPCSTR, BOOL* cancel) override
    {
        if (!url || std::string(url) == kBlankPage)
            return;
        CWnd* owner = GetParent();
        *cancel = owner && owner->SendMessage(InfoClickUrlMessage(), 0, LPARAM(url)) != 0;
    }
    // The blank page arrives after the event that created the pane: what was
    // given before shows now.
    void OnDocumentComplete(LPCSTR) override { Show(); }

private:
    void Show()
    {
        kx::html::Document* document = GetHtmlDocument();
        if (!document || !document->Body())
            return;
        document->SetInnerHtml(*document->Body(), m_markup);
        RefreshLayout();
    }

    std::string m_text;
    std::string m_markup;  // what the page shows: plain text keeps its lines
    std::string m_address;
};

}  // namespace

InfoContentView* CreateInfoHtmlPane(CWnd* parent, UINT id)
{
    auto* pane = new CInfoHtmlPane;
    if (!pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), parent, id)) {
        delete pane;
        return nullptr;
    }
    pane->Navigate2(kBlankPage);
    return pane;
}
