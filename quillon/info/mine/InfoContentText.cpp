#include "InfoContentText.h"

#include <kxplat/Text.h>

bool IsHtmlContent(std::string_view content)
{
    return content.size() >= 4 && content[0] == '<' && (content[1] == 'P' || content[1] == 'p');
}

std::string EscapeHtmlText(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i += kx::CharLength(text, i)) {
        switch (text[i]) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out.append(text.substr(i, kx::CharLength(text, i)));
        }
    }
    return out;
}

std::string PlainTextAsHtml(std::string_view text)
{
    std::string out;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = text.find_first_of("\r\n", start);
        out += EscapeHtmlText(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        out += "<br>";
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}
