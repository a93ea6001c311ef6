#include "DomDocument.h"

#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include "HtmlClipboard.h"
#include "HtmlEditor.h"

using kx::html::Node;

void CDomDocument::Attach(DomEngine engine, CHtmlEditor* editor)
{
    m_engine = std::move(engine);
    m_node = nullptr;  // the document's root changes with every load; it is read afresh
    m_editor = editor;
    m_baseFontSize = -1;
}

HWND CDomDocument::MessageParent() const
{
    CWnd* parent = m_editor ? m_editor->GetMessageParent() : nullptr;
    return parent ? parent->GetSafeHwnd() : nullptr;
}

void CDomDocument::NotifyEditor(int code) const
{
    if (m_editor)
        m_editor->NotifyOwner(code, false);
}

int CDomDocument::GetElementsByTagName(std::string_view tag, CDomCollection* collection) const
{
    if (!m_engine)
        return 0;
    CDomCollection found{m_engine, m_engine->Doc().GetElementsByTagName(tag)};
    const int count = int(found.items.size());
    if (collection)
        *collection = std::move(found);
    return count;
}

namespace {

CDomElement FirstOf(const CDomDocument& document, std::string_view tag)
{
    CDomCollection collection;
    document.GetElementsByTagName(tag, &collection);
    return GetCollectionItem(collection, 0);
}

}  // namespace

CDomElement CDomDocument::GetHtmlElement() const { return FirstOf(*this, "HTML"); }

CDomElement CDomDocument::GetHead() const { return FirstOf(*this, "HEAD"); }

CDomElement CDomDocument::GetBody(int create) const
{
    CDomElement body = FirstOf(*this, "BODY");
    if (!body.IsValid() && create)
        body = GetHtmlElement().CreateChild("BODY");
    if (body.IsValid() && body.IsBlank())
        body.SetInnerHtml("<P></P>");
    return body;
}

std::string CDomDocument::GetUrl() const { return m_engine ? m_engine->Url() : std::string(); }

int CDomDocument::IsDesignMode() const { return m_engine && kx::EqualsNoCase(m_engine->DesignMode(), "on") ? 1 : 0; }

int CDomDocument::QueryCommandStatus(int id) const { return m_engine ? int(m_engine->QueryStatus(unsigned(id))) : 0; }

int CDomDocument::ExecCommand(int id, const DomVariant& value, int /*prompt*/)
{
    if (!m_engine)
        return 0;
    if (id == kFontSizePxCommand)
        return value.vt == VT_I4 && value.lVal > 0 ? SetFontSizePx(unsigned(value.lVal)) : 0;
    return m_engine->Exec(unsigned(id), VariantToText(value)) ? 1 : 0;
}

int CDomDocument::QueryCommandValue(int id, DomVariant& value)
{
    if (!m_engine)
        return 0;
    if (id == kFontSizePxCommand) {
        value = DomVariant::Int(GetFontSizePx());
        return 1;
    }
    std::string text;
    if (!m_engine->QueryValue(unsigned(id), text))
        return 0;
    value = DomVariant::Text(kx::GbkToUtf16(text));
    return 1;
}

CDomStyleSheet CDomDocument::GetStyleSheet() const
{
    // The first embedded sheet; a HEAD without one gets a STYLE element.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CDomCollection sheets;
        GetElementsByTagName("STYLE", &sheets);
        if (!sheets.items.empty())
            return {m_engine, sheets.items.front()};
        const CDomElement head = GetHead();
        if (!head.IsValid() || !head.CreateChild("STYLE").IsValid())
            break;
    }
    return {};
}

int CDomDocument::SetStyleRule(std::string_view selector, StyleAttr attr, std::string_view value)
{
    m_baseFontSize = -1;
    const CDomStyleSheet sheet = GetStyleSheet();
    return sheet.IsValid() ? sheet.SetRuleAttribute(selector, attr, value) : 0;
}

int CDomDocument::LoadHtml(std::string_view html)
{
    if (!m_engine)
        return 0;
    // The engine takes the text as ASCII, every other character as a reference.
    CHtmlTextStream stream;
    stream.SetData(GbkToEntityText(html));
    std::string bytes;
    char buffer[4096];
    ULONG read = 0;
    while (stream.Read(buffer, sizeof buffer, &read) == S_OK)
        bytes.append(buffer, read);
    m_engine->Load(bytes);
    if (m_editor)
        m_editor->ScheduleCheck();
    return 1;
}

std::string CDomDocument::GetHtml() const
{
    const CDomElement html = GetHtmlElement();
    return html.IsValid() ? EntityTextToAnsi(html.GetOuterHtml()) : std::string();
}

int CDomDocument::CopySelection() const
{
    if (!m_engine)
        return 0;
    const kx::html::EditRange& range = m_engine->Selection();
    std::string html;
    std::string text;
    if (range.kind == kx::html::RangeKind::Control && !range.controls.empty()) {
        const CDomElement control(m_engine, range.controls.front());
        html = EntityTextToAnsi(control.GetOuterHtml());
        text = EntityTextToAnsi(control.GetInnerText());
    } else if (range.kind == kx::html::RangeKind::Text) {
        html = m_engine->RangeHtml(range);
        text = m_engine->RangeText(range);
    }
    if (html.empty() && text.empty())
        return 0;
    return PutHtmlOnClipboard(GbkToEntityText(html), text) == S_OK ? 1 : 0;
}
