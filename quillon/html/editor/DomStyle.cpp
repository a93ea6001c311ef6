// Inline styles and the rules of an embedded style sheet. A STYLE element's
// text is read as "selector { property: value; ... }" rules and written back
// in that form when a rule changes.
#include <kxplat/Text.h>

#include <array>

#include "DomNode.h"

using kx::html::Node;

namespace {

enum class StyleServedBy { InlineAndRule, ExtensionOnly, InlineOnly };

struct StyleAttrInfo {
    std::string_view property;
    StyleServedBy servedBy;
};

constexpr std::array<StyleAttrInfo, StyleAttrCount> kStyleAttrs = {{
    {"background-color", StyleServedBy::InlineAndRule}, {"color", StyleServedBy::InlineAndRule},
    {"border", StyleServedBy::InlineAndRule}, {"border-width", StyleServedBy::InlineAndRule},
    {"border-style", StyleServedBy::InlineAndRule}, {"font-size", StyleServedBy::InlineAndRule},
    {"font-family", StyleServedBy::InlineAndRule}, {"width", StyleServedBy::InlineAndRule},
    {"height", StyleServedBy::InlineAndRule}, {"text-decoration", StyleServedBy::InlineAndRule},
    {"border-collapse", StyleServedBy::ExtensionOnly}, {"margin", StyleServedBy::InlineOnly},
    {"margin-top", StyleServedBy::InlineOnly}, {"margin-left", StyleServedBy::InlineOnly},
    {"margin-bottom", StyleServedBy::InlineOnly}, {"margin-right", StyleServedBy::InlineOnly},
    {"text-indent", StyleServedBy::InlineOnly}, {"line-height", StyleServedBy::InlineOnly},
    {"letter-spacing", StyleServedBy::InlineOnly}, {"text-align", StyleServedBy::InlineOnly},
}};

constexpr std::array<std::string_view, StyleAttrCount> kStyleAttrNames = {
    "background-color:", "color:", "border:", "border-width:", "border-style:", "font-size:", "font-family:",
    "width:", "height:", "text-decoration:", "border-collapse:", "margin:", "margin-top:", "margin-left:",
    "margin-bottom:", "margin-right:", "text-indent:", "line-height:", "letter-spacing:", "text-align:"};

bool IsStyleAttr(StyleAttr attr) { return attr >= 0 && attr < StyleAttrCount; }

std::string TrimCss(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

struct CssRule {
    std::string selector;
    std::vector<std::pair<std::string, std::string>> declarations;
};

std::vector<CssRule> ParseSheet(std::string_view text)
{
    std::vector<CssRule> rules;
    while (true) {
        const size_t open = text.find('{');
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos)
            break;
        CssRule rule{TrimCss(text.substr(0, open)), {}};
        std::string_view body = text.substr(open + 1, close - open - 1);
        while (!body.empty()) {
            const size_t end = std::min(body.find(';'), body.size());
            const std::string_view declaration = body.substr(0, end);
            body.remove_prefix(std::min(end + 1, body.size()));
            const size_t colon = declaration.find(':');
            if (colon != std::string_view::npos)
                rule.declarations.emplace_back(kx::ToLowerAscii(TrimCss(declaration.substr(0, colon))),
                                               TrimCss(declaration.substr(colon + 1)));
        }
        rules.push_back(std::move(rule));
        text.remove_prefix(close + 1);
    }
    return rules;
}

std::string WriteSheet(const std::vector<CssRule>& rules)
{
    std::string text;
    for (const CssRule& rule : rules) {
        text += rule.selector + " {";
        for (size_t i = 0; i < rule.declarations.size(); ++i)
            text += (i ? "; " : " ") + rule.declarations[i].first + ": " + rule.declarations[i].second;
        text += " }\n";
    }
    return text;
}

CssRule* FindCssRule(std::vector<CssRule>& rules, std::string_view selector)
{
    for (CssRule& rule : rules)
        if (kx::EqualsNoCase(rule.selector, selector))
            return &rule;
    return nullptr;
}

std::string SheetText(const Node& sheet) { return sheet.InnerHtml(); }

void StoreSheet(kx::html::EditDocument& engine, Node& sheet, const std::vector<CssRule>& rules)
{
    engine.SetInnerHtml(sheet, WriteSheet(rules));
}

}  // namespace

std::string_view StyleAttrName(StyleAttr attr) { return IsStyleAttr(attr) ? kStyleAttrNames[attr] : std::string_view(); }

CDomStyle CDomStyle::Inline(DomEngine engine, Node* element)
{
    CDomStyle style;
    style.m_engine = std::move(engine);
    style.m_element = style.m_engine ? element : nullptr;
    return style;
}

CDomStyle CDomStyle::Rule(DomEngine engine, Node* sheet, std::string selector)
{
    CDomStyle style;
    style.m_engine = std::move(engine);
    style.m_sheet = style.m_engine ? sheet : nullptr;
    style.m_selector = std::move(selector);
    return style;
}

std::string CDomStyle::GetAttribute(StyleAttr attr) const
{
    if (!IsStyleAttr(attr))
        return {};
    const std::string_view property = kStyleAttrs[attr].property;
    if (m_element)
        return m_element->GetStyle(property);
    if (m_sheet && kStyleAttrs[attr].servedBy == StyleServedBy::InlineAndRule) {
        auto rules = ParseSheet(SheetText(*m_sheet));
        if (const CssRule* rule = FindCssRule(rules, m_selector))
            for (const auto& [name, value] : rule->declarations)
                if (name == property)
                    return value;
    }
    return {};
}

int CDomStyle::SetAttribute(StyleAttr attr, std::string_view value) const
{
    if (!IsStyleAttr(attr))
        return 0;
    const std::string property(kStyleAttrs[attr].property);
    if (m_element) {
        m_engine->SetStyle(*m_element, property, value);
        return 1;
    }
    if (!m_sheet || kStyleAttrs[attr].servedBy != StyleServedBy::InlineAndRule)
        return 0;
    auto rules = ParseSheet(SheetText(*m_sheet));
    CssRule* rule = FindCssRule(rules, m_selector);
    if (!rule)
        return 0;
    std::erase_if(rule->declarations, [&property](const auto& d) { return d.first == property; });
    rule->declarations.emplace_back(property, std::string(value));
    StoreSheet(*m_engine, *m_sheet, rules);
    return 1;
}

CDomStyle CDomStyleSheet::FindRule(std::string_view selector) const
{
    if (!m_sheet)
        return {};
    auto rules = ParseSheet(SheetText(*m_sheet));
    const CssRule* rule = FindCssRule(rules, selector);
    return rule ? CDomStyle::Rule(m_engine, m_sheet, rule->selector) : CDomStyle();
}

int CDomStyleSheet::AddRule(std::string_view selector, StyleAttr attr, std::string_view value) const
{
    if (!m_sheet || !IsStyleAttr(attr))
        return 0;
    // The rule text is the property's name directly followed by the value.
    std::string text = SheetText(*m_sheet);
    text += std::string(selector) + " { " + std::string(StyleAttrName(attr)) + std::string(value) + " }\n";
    return m_engine->SetInnerHtml(*m_sheet, text) ? 1 : 0;
}

int CDomStyleSheet::SetRuleAttribute(std::string_view selector, StyleAttr attr, std::string_view value) const
{
    const CDomStyle rule = FindRule(selector);
    return rule.IsValid() ? rule.SetAttribute(attr, value) : AddRule(selector, attr, value);
}
