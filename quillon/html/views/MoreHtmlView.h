// The information HTML view: the engine's view under the information pages.
// Its owner may preset the document's title, script text, character set,
// body HTML and body attributes; they are applied to every document that
// completes, after the steps of the views derived from it.
#pragma once

#include <kxplat/HtmlView.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CMoreHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CMoreHtmlView)
public:
    // A null text keeps the stored one; each applies at once to a loaded
    // document. 1 when the document refused the change, else 0.
    int SetDocumentTitle(const char* title);
    int SetScriptText(const char* script);
    int SetDocumentCharset(const char* charset);
    int SetBodyHtml(const char* html);
    // An empty name adds nothing.
    int AddBodyAttribute(const std::string& name, const std::string& value);

    void OnDocumentComplete(LPCSTR lpszURL) override;
    // Applies every preset to the shown document; 1 when one was refused.
    int ApplyCustomisation();

    // Presets apply only while this is set; any setter sets it.
    int32_t m_bCustomise = 0;

private:
    int StorePreset(std::optional<std::string>& preset, const char* text);

    std::optional<std::string> m_title;
    std::optional<std::string> m_script;
    std::optional<std::string> m_charset;
    std::optional<std::string> m_bodyHtml;
    std::vector<std::pair<std::string, std::string>> m_bodyAttributes;
};
