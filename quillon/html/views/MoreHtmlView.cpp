#include "MoreHtmlView.h"

#include <kxplat/HtmlDocument.h>

IMPLEMENT_DYNCREATE(CMoreHtmlView, CHtmlView)

int CMoreHtmlView::StorePreset(std::optional<std::string>& preset, const char* text)
{
    if (text)
        preset = text;
    m_bCustomise = 1;
    return GetHtmlDocument() ? ApplyCustomisation() : 0;
}

int CMoreHtmlView::SetDocumentTitle(const char* title) { return StorePreset(m_title, title); }
int CMoreHtmlView::SetScriptText(const char* script) { return StorePreset(m_script, script); }
int CMoreHtmlView::SetDocumentCharset(const char* charset) { return StorePreset(m_charset, charset); }
int CMoreHtmlView::SetBodyHtml(const char* html) { return StorePreset(m_bodyHtml, html); }

int CMoreHtmlView::AddBodyAttribute(const std::string& name, const std::string& value)
{
    if (name.empty())
        return 0;
    m_bodyAttributes.emplace_back(name, value);
    m_bCustomise = 1;
    return GetHtmlDocument() ? ApplyCustomisation() : 0;
}

void CMoreHtmlView::OnDocumentComplete(LPCSTR lpszURL)
{
    CHtmlView::OnDocumentComplete(lpszURL);
    if (m_bCustomise)
        ApplyCustomisation();
}

int CMoreHtmlView::ApplyCustomisation()
{
    kx::html::Document* document = GetHtmlDocument();
    if (!document)
        return 1;
    int refused = 0;
    if (m_title)
        document->SetTitle(*m_title);
    if (m_script) {
        const std::vector<kx::html::Node*> scripts = document->GetElementsByTagName("SCRIPT");
        if (scripts.empty())
            refused = 1;
        else
            document->SetInnerHtml(*scripts.front(), *m_script);
    }
    if (m_charset)
        document->SetCharset(*m_charset);
    kx::html::Node* body = document->Body();
    if ((m_bodyHtml || !m_bodyAttributes.empty()) && !body)
        return 1;
    if (m_bodyHtml)
        document->SetInnerHtml(*body, *m_bodyHtml);
    for (const auto& [name, value] : m_bodyAttributes)
        body->SetAttribute(name, value);
    RefreshLayout();
    return refused;
}
