#include "InfoContentView.h"

#include <kxplat/Dc.h>
#include <kxplat/File.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <cstring>

namespace {

struct HtmlEntity {
    const char* name;
    const char* text;
};
constexpr HtmlEntity kEntities[] = {{"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
constexpr const char* kBreakingTags[] = {"br", "/p", "/div", "/tr", "p", "div"};

bool IsBreakingTag(const std::string& tag)
{
    std::string name = kx::ToLowerAscii(tag);
    name = name.substr(0, name.find_first_of(" \t\r\n/>", name[0] == '/' ? 1 : 0));
    for (const char* each : kBreakingTags)
        if (name == each)
            return true;
    return false;
}

class CInfoTextPane : public CWnd, public InfoContentView {
public:
    CWnd* Window() override { return this; }
    void ShowContent(const std::string& text, int mode) override
    {
        m_text = mode == 0 ? std::string() : text;
        m_address.clear();
        m_page = false;
        Redraw();
    }
    void OpenUrl(const std::string& address, int) override
    {
        m_address = address;
        m_page = true;
        m_text.clear();
        CFile file;
        if (file.Open(address.c_str(), CFile::modeRead | CFile::shareDenyNone)) {
            m_text.resize(size_t(file.GetLength()));
            m_text.resize(file.Read(m_text.data(), UINT(m_text.size())));
        }
        Redraw();
    }
    bool GetPageText(std::string& text, bool& browserState) const override
    {
        text = m_text;
        browserState = m_page;
        return true;
    }
    std::string CurrentAddress() const override { return m_address; }

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        CFont* old = dc.SelectObject(GetParent() ? GetParent()->GetFont() : nullptr);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        CRect text = client;
        text.DeflateRect(8, 6);
        dc.DrawText(HtmlToPlainText(m_text), &text, DT_LEFT | DT_WORDBREAK);
        dc.SelectObject(old);
    }
    void PostNcDestroy() override { delete this; }

private:
    void Redraw()
    {
        if (GetSafeHwnd())
            Invalidate(TRUE);
    }
    std::string m_text;
    std::string m_address;
    bool m_page = false;
};

}  // namespace

InfoContentView* CreateInfoTextPane(CWnd* parent, UINT id)
{
    auto* pane = new CInfoTextPane;
    if (!pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10), parent, id)) {
        delete pane;
        return nullptr;
    }
    return pane;
}

std::string HtmlToPlainText(const std::string& html)
{
    std::string out;
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const size_t close = html.find('>', i);
            if (close == std::string::npos)
                break;
            if (IsBreakingTag(html.substr(i + 1, close - i - 1)) && !out.empty() && out.back() != '\n')
                out += '\n';
            i = close + 1;
            continue;
        }
        if (html[i] == '&') {
            bool decoded = false;
            for (const HtmlEntity& entity : kEntities)
                if (html.compare(i, std::strlen(entity.name), entity.name) == 0) {
                    out += entity.text;
                    i += std::strlen(entity.name);
                    decoded = true;
                    break;
                }
            if (decoded)
                continue;
        }
        if (html[i] != '\r' && html[i] != '\n')
            out += html[i];
        else if (html[i] == '\n' && !out.empty() && out.back() != '\n')
            out += '\n';
        ++i;
    }
    return out;
}
