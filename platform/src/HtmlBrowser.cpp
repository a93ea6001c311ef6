// The HTML engine: navigation with its checks, loading (local folders, HTML
// resources, the web through Qt Network), history, and the canvas.
#include "HtmlBrowser.h"

#include "kxplat/UrlHistory.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>

#include "ControlPeer.h"
#include "PrinterChoice.h"
#include "WidgetBackend.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Resources.h"
#include "kxplat/Text.h"

namespace kx::html {
namespace {

// Ids from QTextFormat::UserProperty upward are left to applications, so the node index can sit in
// a character format without clashing with Qt's own properties.
constexpr int kNodeProperty = QTextFormat::UserProperty + 0x4B58;
// 64 shifted left by 20 is 67,108,864 bytes. LoadWeb aborts a reply as soon as it has received
// more than this.
constexpr qint64 kMaxPageBytes = 64LL << 20;
// Indexed by m_zoom, so the table must have an entry for each level that SetZoom lets through, 0
// to 4. The starting level 2 has factor 1.0.
constexpr double kZoomScale[] = {0.75, 0.875, 1.0, 1.25, 1.5};

using controls::FromGbk;
using controls::ToGbk;

// Returns the lower-case scheme, or an empty string when there is none. Callers read the empty
// result as "relative address or plain path", so Resolve, Load and ReadLocal all depend on it.
std::string LowerScheme(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon < 2)
        return {};  // none, or a drive letter
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // A colon further along doesn't make a scheme: in "show.htm?t=1:2" the text before the
        // colon holds '?' and '=', so the address counts as having none.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The native path of a file address or a plain path.
std::string LocalPathOf(const std::string& url)
{
    std::string path = url;
    if (StartsWithNoCase(path, "file:")) {
        path.erase(0, 5);
        while (path.size() > 1 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\'))
            path.erase(0, 1);
        path = QUrl::fromPercentEncoding(QByteArray::fromStdString(path)).toStdString();
    }
    const size_t query = path.find_first_of("?#");
    if (query != std::string::npos)
        path.resize(query);
    return ResolveNativePath(path);
}

// A local ".txt" file shows as plain text, never as markup.
bool IsPlainTextFile(const std::string& url)
{
    // The query is cut off before the ending is compared, so "notes.TXT?x=1" still counts as a
    // text file.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    return path.size() > 4 && EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".txt");
}

std::string PlainTextPage(const std::string& text)
{
    // Escaping these three characters keeps the parser from seeing tags or entities in the text,
    // and PRE keeps its line breaks. All other bytes pass through unchanged, so the text keeps its
    // encoding.
    std::string page = "<html><body><pre>";
    for (const char c : text) {
        switch (c) {
        case '&': page += "&amp;"; break;
        case '<': page += "&lt;"; break;
        case '>': page += "&gt;"; break;
        default: page += c; break;
        }
    }
    return page + "</pre></body></html>";
}

std::string ResourceNumberOf(const std::string& url)
{
    const size_t slash = url.find_last_of('/');
    return url.substr(slash == std::string::npos ? 4 : slash + 1);
}

}  // namespace

bool IsPageFolderPath(const std::string& nativePath)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The path is made canonical before the comparison, so ".." steps and symbolic links are
    // resolved and "html/../other/a.htm" is judged by where it really leads. The file needn't
    // exist, but a path that can't be resolved is refused.
    const fs::path file = fs::weakly_canonical(fs::path(nativePath), error);
    if (error)
        return false;
    for (const char* folder : {"Setting\\", "html\\", "InfoData\\", "SelfTemp\\", "SelfMenu\\", "Face\\"}) {
        const fs::path root = fs::weakly_canonical(fs::path(ResolveNativePath(GetProgramFolder() + folder)), error);
        // A folder that can't be resolved is skipped, and the remaining ones are still tried.
        if (error)
            continue;
        // The paths are compared part by part and not as strings, so a folder "html2" doesn't pass
        // for "html".
        const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        // The file is inside when all parts of the root matched. A root that ends in a separator
        // has an empty last part with no counterpart in the file's path, so a mismatch at just
        // that part counts as a match too.
        if (rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty()))
            return true;
    }
    return false;
}

// The canvas: the laid-out document, its fields and the clicks on it.
class Browser::Canvas final : public QTextEdit {
public:
    explicit Canvas(Browser& browser, QWidget* parent) : QTextEdit(parent), m_browser(browser)
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextBrowserInteraction);
        setFrameShape(QFrame::NoFrame);
        viewport()->setMouseTracking(true);
        // Field widgets are placed by cursorRect, which works in viewport coordinates. Each scroll
        // changes those, so the fields are placed anew.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_browser.PlaceFields(); });
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_browser.PlaceFields(); });
    }

    // The node of the run at a viewport point; null outside text.
    Node* NodeAt(const QPoint& point) const
    {
        const QString anchor = anchorAt(point);
        // A link's address in the rich text is the scheme plus a node index: "kxlink:12" leads to
        // node 12. The sizeof counts the closing zero, hence the minus one.
        if (anchor.startsWith(kLinkScheme))
            return NodeOfIndex(anchor.mid(int(sizeof(kLinkScheme) - 1)).toInt());
        const QTextCursor cursor = cursorForPosition(point);
        // A cursor's charFormat describes the character before it. Moving one character on makes
        // it report the character at the point itself.
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        const QVariant index = next.charFormat().property(kNodeProperty);
        return index.isValid() ? NodeOfIndex(index.toInt()) : nullptr;
    }

    // Indexes refer to the current m_layout, so they are good only for text built from that same
    // layout. An index out of range gives null.
    Node* NodeOfIndex(int index) const
    {
        const auto& nodes = m_browser.m_layout.nodes;
        return index >= 0 && size_t(index) < nodes.size() ? nodes[size_t(index)] : nullptr;
    }

    // Viewport rectangle of a field's placeholder.
    QRect FieldRect(int index) const
    {
        // The number in the name is the field's position in m_layout.fields, the same one Relayout
        // uses when it registers the placeholder images.
        const QString name = QString(kFieldScheme) + QString::number(index);
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!format.isImageFormat() || format.toImageFormat().name() != name)
                    continue;
                QTextCursor cursor(document());
                cursor.setPosition(fragment.position());
                const QRect caret = cursorRect(cursor);
                const QTextImageFormat image = format.toImageFormat();
                // The placeholder stands on the line's bottom edge, so the top is counted upward
                // from there. With a caret from 100 to 119 and an image 24 high, the top is 119 +
                // 1 - 24 = 96.
                return QRect(caret.left(), caret.bottom() + 1 - int(image.height()), int(image.width()), int(image.height()));
            }
        // The null rectangle is not valid, which makes PlaceFields hide the widget.
        return {};
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class goes first so that the selection is settled. A drag that selected text is
        // then told apart from a click and doesn't follow a link.
        QTextEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || textCursor().hasSelection())
            return;
        if (Node* node = NodeAt(event->position().toPoint()))
            m_browser.Click(*node);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The right button belongs to the view's own context menu, which gets screen coordinates.
        // QTextEdit doesn't see this press.
        if (event->button() == Qt::RightButton) {
            POINT point{int(event->globalPosition().x()), int(event->globalPosition().y())};
            m_browser.m_view.OnShowContextMenu(0, &point);
            return;
        }
        QTextEdit::mousePressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTextEdit::resizeEvent(event);
        // Placing waits until the resize event is over, so that the fields are measured in the
        // settled layout. With the canvas as its context, the call is dropped if the canvas is
        // deleted first.
        QTimer::singleShot(0, this, [this] { m_browser.PlaceFields(); });
    }

private:
    Browser& m_browser;
};

// The window that holds the canvas (the browser's child 0xE900 of its host).
class BrowserWnd final : public CWnd {
public:
    // The callback can run while Create is still in progress, so it must cope with a browser that
    // has no canvas or window yet.
    explicit BrowserWnd(std::function<void()> sized) : m_sized(std::move(sized)) {}
    void OnSize(UINT type, int cx, int cy) override
    {
        CWnd::OnSize(type, cx, cy);
        m_sized();
    }

private:
    std::function<void()> m_sized;
};

// The layout smuggles the index through Qt's HTML import as a tooltip: marker plus "7" becomes the
// property value 7. The tooltip is then emptied so that the marker doesn't pop up under the mouse.
void MarkersToNodeProperty(QTextDocument* text, int property)
{
    const QString marker = QString::fromLatin1(kNodeMarker);
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString tip = fragment.charFormat().toolTip();
            if (!tip.startsWith(marker))
                continue;
            QTextCharFormat format;
            format.setProperty(property, tip.mid(marker.size()).toInt());
            format.setToolTip(QString());
            QTextCursor cursor(text);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Merging changes just the property and the tooltip. Font, colour and link of the run
            // stay as they were.
            cursor.mergeCharFormat(format);
        }
}

Browser::Browser(CHtmlView& view) : m_view(view) {}

Browser::~Browser() { Destroy(); }

bool Browser::Create(CWnd* host, const RECT& rect)
{
    auto window = std::make_unique<BrowserWnd>([this] {
        if (!m_canvas || !m_window)
            return;
        if (const auto* backend = gui::WidgetBackend::Of(m_window.get()))
            m_canvas->setGeometry(backend->clientInWindow());
    });
    if (!window->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, host, 0xE900))
        return false;
    // The canvas needs a Qt parent. Without one the new window is taken down again, and m_window
    // is set only after this check, so a failed Create leaves the browser without a window.
    QWidget* widget = KxWidgetOf(window->GetSafeHwnd());
    if (!widget) {
        window->DestroyWindow();
        return false;
    }
    m_window = std::move(window);
    m_canvas = new Canvas(*this, widget);
    DOCHOSTUIINFO info;
    // The view's host flags decide on the border and the vertical scroll bar. They are read once,
    // here, so later changes to them have no effect on this canvas.
    m_view.OnGetHostInfo(&info);
    if (!(info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER))
        m_canvas->setFrameShape(QFrame::StyledPanel);
    if (info.dwFlags & DOCHOSTUIFLAG_SCROLL_NO)
        m_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Size events that came before the canvas existed were ignored by the callback, so the first
    // geometry is set by hand.
    if (const auto* backend = gui::WidgetBackend::Of(m_window.get()))
        m_canvas->setGeometry(backend->clientInWindow());
    m_canvas->show();
    // Web loads need this object, so Create must succeed before one is started.
    m_network = std::make_unique<QNetworkAccessManager>();
    return true;
}

// The load is stopped first so that no late result reaches a canvas that is gone. The canvas is a
// child of the window's widget and goes before it, taking the field widgets along. A second call
// finds null pointers and does nothing, so the destructor may follow an explicit call.
void Browser::Destroy()
{
    Stop();
    m_fieldWidgets.clear();
    delete m_canvas.data();
    if (m_window && m_window->GetSafeHwnd())
        m_window->DestroyWindow();
    m_window.reset();
}

std::string Browser::Resolve(const std::string& address) const
{
    // An address with a scheme is already absolute, and without a current page there is nothing to
    // resolve against. Both come back unchanged.
    if (!LowerScheme(address).empty() || address.empty() || m_location.empty())
        return address;
    if (address.size() > 1 && address[1] == ':')
        return address;  // a drive path
    const std::string scheme = LowerScheme(m_location);
    if (address[0] == '/' || address[0] == '\\') {
        const size_t hostStart = m_location.find("//");
        const size_t pathStart = hostStart == std::string::npos ? std::string::npos : m_location.find('/', hostStart + 2);
        if (scheme == "file" || pathStart == std::string::npos)
            return scheme == "file" ? "file://" + address : m_location + address;
        return m_location.substr(0, pathStart) + address;
    }
    std::string base = m_location.substr(0, m_location.find_first_of("?#"));
    if (address[0] == '?' || address[0] == '#')
        return base + address;
    return base.substr(0, base.find_last_of("/\\") + 1) + address;
}

void Browser::Navigate(const std::string& url, DWORD flags, const std::string& target, const std::string& headers,
                       const std::vector<BYTE>& post, const std::string& source)
{
    if (url.empty())
        return;
    // An empty source means the address wasn't written on a page, so it is used as given. Links
    // and forms pass the current location and get their address resolved.
    const std::string address = source.empty() ? url : Resolve(url);
    m_source = source;
    // NavigationSource() has a value only while this call runs, so the view can ask for it in its
    // callbacks. The guard clears it on each way out, the cancelled ones too.
    struct SourceReset {
        std::string& source;
        ~SourceReset() { source.clear(); }
    } reset{m_source};
    // An empty target, "_self", "_parent" and "_top" stay in this browser. Any other name, such as
    // "_blank", is first offered to the view as a new window; unless the view cancels, the page
    // loads here after all.
    const bool otherWindow = !target.empty() && !EqualsNoCase(target, "_self") && !EqualsNoCase(target, "_parent")
                             && !EqualsNoCase(target, "_top");
    if (otherWindow) {
        BOOL cancel = FALSE;
        m_view.OnNewWindow2(address.c_str(), &cancel);
        if (cancel)
            return;
    }
    BOOL cancel = FALSE;
    m_view.OnBeforeNavigate2(address.c_str(), flags, target.c_str(), post, headers.c_str(), &cancel);
    if (cancel)
        return;
    Load(address, headers, post, !(flags & navNoHistory));
}

void Browser::Load(const std::string& url, const std::string& headers, const std::vector<BYTE>& post, bool addToHistory)
{
    // The older load is dropped before anything else, so that its result can't arrive on top of
    // the new one or of an error page.
    Stop();
    const std::string scheme = LowerScheme(url);
    if (scheme == "http" || scheme == "https") {
        if (offline)
            return Fail(url, INET_E_DOWNLOAD_FAILURE);
        return LoadWeb(url, headers, post, addToHistory);
    }
    if (scheme.empty() || scheme == "file" || scheme == "res" || scheme == "about")
        return LoadLocal(url, addToHistory);
    // Schemes not handled above, such as ftp or mailto, end here as an error.
    Fail(url, INET_E_UNKNOWN_PROTOCOL);
}

bool Browser::ReadLocal(const std::string& url, std::string& bytes) const
{
    const std::string scheme = LowerScheme(url);
    if (scheme == "about") {
        bytes.clear();
        // The blank page succeeds with no bytes; other "about:" addresses fail.
        return EqualsNoCase(url, "about:blank");
    }
    if (scheme == "res")
        return KxLoadHtmlResource(UINT(atoi(ResourceNumberOf(url).c_str())), bytes);
    const std::string path = LocalPathOf(url);
    // The folder check comes first, so a file outside the page folders isn't even opened. Pages
    // and their images both pass through here.
    return IsPageFolderPath(path) && ReadWholeFile(FromNativePath(path), bytes);
}

void Browser::LoadLocal(const std::string& url, bool addToHistory)
{
    // The timer keeps the number of its own load. Stop and any newer load raise m_generation, so
    // an outdated timer sees a different number and returns.
    const uint64_t generation = ++m_generation;
    m_busy = true;
    // Pages show after the event that asked for them, as the web's do, so
    // that a handler never sees its document replaced under it.
    QTimer::singleShot(0, this, [this, url, addToHistory, generation] {
        if (generation != m_generation)
            return;
        std::string bytes;
        // For a file or plain path, the security error covers both a path outside the page folders
        // and a file that couldn't be read, since ReadLocal doesn't tell them apart.
        if (!ReadLocal(url, bytes))
            return Fail(url, LowerScheme(url) == "file" || LowerScheme(url).empty() ? INET_E_SECURITY_PROBLEM
                                                                                    : INET_E_RESOURCE_NOT_FOUND);
        if (IsPlainTextFile(url))
            bytes = PlainTextPage(bytes);
        Show(url, bytes, {}, addToHistory);
    });
}

void Browser::LoadWeb(const std::string& url, const std::string& headers, const std::vector<BYTE>& post, bool addToHistory)
{
    QNetworkRequest request(QUrl(FromGbk(url)));
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::string_view rest = headers;
    while (!rest.empty()) {
        // One header per line, with or without '\r', and the last needs no line end. Only the
        // first colon splits, so "X: a:b" has the value "a:b"; lines without a colon or without a
        // name are skipped.
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0)
            request.setRawHeader(QByteArray(line.data(), qsizetype(colon)).trimmed(),
                                 QByteArray(line.data() + colon + 1, qsizetype(line.size() - colon - 1)).trimmed());
    }
    const uint64_t generation = ++m_generation;
    m_busy = true;
    QNetworkReply* reply = post.empty()
                               ? m_network->get(request)
                               : m_network->post(request, QByteArray(reinterpret_cast<const char*>(post.data()), qsizetype(post.size())));
    m_reply = reply;
    // The abort ends in the finished handler below with the generation unchanged, so an oversized
    // page is reported as a download failure.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxPageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, addToHistory, generation] {
        // The reply is released before the generation test, so that the replies of dropped loads
        // are freed as well.
        reply->deleteLater();
        if (generation != m_generation)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A status of 400 or more counts as failure too. 404 is reported as not found, a refused
        // connection or unknown host as unable to connect, and the rest, such as 500, as a
        // download failure.
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            const bool missing = status == 404 || reply->error() == QNetworkReply::ContentNotFoundError;
            const bool refused = reply->error() == QNetworkReply::ConnectionRefusedError
                                 || reply->error() == QNetworkReply::HostNotFoundError;
            return Fail(url, missing ? INET_E_RESOURCE_NOT_FOUND : refused ? INET_E_CANNOT_CONNECT : INET_E_DOWNLOAD_FAILURE);
        }
        const std::string charset = CharsetOf(reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString());
        Show(url, reply->readAll().toStdString(), charset, addToHistory);
    });
}

void Browser::Show(const std::string& url, const std::string& bytes, const std::string& charset, bool addToHistory)
{
    m_busy = false;
    // This frees the old nodes, while m_layout and m_fieldWidgets still point to them. Relayout
    // has to run before any callback to the view could reach those pointers.
    m_document = Document::Parse(bytes, charset);
    m_location = url;
    if (addToHistory) {
        // A new page cuts off the entries ahead of the current one. With four entries and index 1,
        // two are kept, the new one is added and the index becomes 2. At the start, index -1
        // resizes to 0.
        m_history.resize(size_t(m_historyIndex + 1));
        m_history.push_back(url);
        m_historyIndex = int(m_history.size()) - 1;
    }
    Relayout();
    CommandStates();
    // The view hears of the page only once document, location, history and canvas agree.
    // Completion is reported last, after the title.
    m_view.OnNavigateComplete2(url.c_str());
    const std::string title = m_document ? m_document->Title() : std::string();
    KxAddUrlHistory(url, title);
    m_view.OnTitleChange((title.empty() ? url : title).c_str());
    m_view.OnDocumentComplete(url.c_str());
}

void Browser::Fail(const std::string& url, DWORD status)
{
    m_busy = false;
    BOOL cancel = FALSE;
    m_view.OnNavigateError(url.c_str(), "", status, &cancel);
    // If the view cancels, the previous page, its address and the canvas stay as they are.
    if (cancel)
        return;
    // The view stands at the failed address, showing why.
    m_location = url;
    m_document = Document::FromText("<html><body><p>无法显示该网页。</p></body></html>");
    Relayout();
}

void Browser::GoToHistory(int index)
{
    if (index < 0 || size_t(index) >= m_history.size())
        return;
    // A copy, because the view's callback could start something that changes m_history. GoBack at
    // the first entry and GoForward at the last ask for an index out of range and end above.
    const std::string url = m_history[size_t(index)];
    BOOL cancel = FALSE;
    m_view.OnBeforeNavigate2(url.c_str(), 0, "", {}, "", &cancel);
    if (cancel)
        return;
    // The index moves here and the load adds no entry, so the pages ahead stay reachable after
    // going back.
    m_historyIndex = index;
    Load(url, {}, {}, false);
}

void Browser::CommandStates()
{
    m_view.OnCommandStateChange(CSC_NAVIGATEBACK, m_historyIndex > 0);
    m_view.OnCommandStateChange(CSC_NAVIGATEFORWARD, m_historyIndex + 1 < int(m_history.size()));
}

void Browser::Stop()
{
    // Raised before the abort, because abort() emits finished. The handler then sees an outdated
    // number and doesn't show an error for a load that was stopped on purpose. Waiting local loads
    // are dropped the same way.
    ++m_generation;
    m_busy = false;
    if (m_reply)
        m_reply->abort();
}

void Browser::Refresh()
{
    // Only the address is loaded again, without headers or body, so a page that came from a POST
    // is fetched with GET. The view isn't asked first, and history stays as it is.
    if (!m_location.empty())
        Load(m_location, {}, {}, false);
}

void Browser::Relayout()
{
    if (!m_canvas)
        return;
    // Deletion is put off because this can run inside a signal of one of these widgets: a submit
    // button clicked while offline leads through Submit, Navigate, Load and Fail straight back
    // here.
    for (auto& [node, widget] : m_fieldWidgets)
        if (widget)
            widget->deleteLater();
    m_fieldWidgets.clear();
    if (!m_document) {
        m_canvas->clear();
        return;
    }
    // Images are resolved like links but come from local files and resources only; for a web
    // address the loader returns false.
    m_layout = BuildLayout(*m_document, [this](const std::string& src, std::string& bytes) {
        const std::string address = Resolve(src);
        const std::string scheme = LowerScheme(address);
        return scheme != "http" && scheme != "https" && ReadLocal(address, bytes);
    });
    auto* text = m_canvas->document();
    text->clear();
    QFont font = QApplication::font();
    // Level 2 gives 10.5 points, level 4 gives 15.75.
    font.setPointSizeF(10.5 * kZoomScale[m_zoom]);
    text->setDefaultFont(font);
    // Qt applies the default style sheet while it imports HTML, so it must be set before setHtml.
    text->setDefaultStyleSheet(QString::fromStdString(m_layout.styleSheet));
    for (const auto& [name, bytes] : m_layout.images)
        text->addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(name)),
                          QImage::fromData(QByteArray::fromStdString(bytes)));
    for (size_t i = 0; i < m_layout.fields.size(); ++i) {
        // One transparent pixel is enough: the room a field takes comes from the size in the image
        // format, and the real widget lies on top.
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        text->addResource(QTextDocument::ImageResource, QUrl(QString(kFieldScheme) + QString::number(i)), empty);
    }
    text->setHtml(QString::fromStdString(m_layout.richText));
    // Needs the imported runs, so it must follow setHtml. Until it has run, NodeAt can find links
    // but no plain text nodes.
    MarkersToNodeProperty(text, kNodeProperty);
    for (Node* field : m_layout.fields)
        if (QWidget* widget = MakeField(*field))
            m_fieldWidgets[field] = widget;
    PlaceFields();
}

void Browser::PlaceFields()
{
    if (!m_canvas)
        return;
    for (size_t i = 0; i < m_layout.fields.size(); ++i) {
        const auto it = m_fieldWidgets.find(m_layout.fields[i]);
        // Hidden inputs have no widget. The map is also empty while Relayout refills the document,
        // so scroll bar signals that arrive meanwhile do nothing.
        if (it == m_fieldWidgets.end() || !it->second)
            continue;
        const QRect rect = m_canvas->FieldRect(int(i));
        it->second->setGeometry(rect);
        it->second->setVisible(rect.isValid());
    }
}

QWidget* Browser::MakeField(Node& field)
{
    std::string type = field.GetAttribute("type");
    for (char& c : type)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (type == "hidden")
        return nullptr;
    QWidget* parent = m_canvas->viewport();
    Node* node = &field;
    if (field.Is("SELECT")) {
        auto* box = new QComboBox(parent);
        int selected = 0;
        field.Walk([&](Node& option) {
            if (option.Is("OPTION")) {
                // The count before adding is the index this option is about to get. If several are
                // marked as selected, the last one wins; if none is, the first option shows.
                if (option.HasAttribute("selected"))
                    selected = box->count();
                box->addItem(FromGbk(option.InnerText()));
            }
            return true;
        });
        box->setCurrentIndex(selected);
        return box;
    }
    if (field.Is("TEXTAREA")) {
        auto* edit = new QTextEdit(parent);
        edit->setPlainText(FromGbk(field.InnerText()));
        return edit;
    }
    if (field.Is("BUTTON") || type == "submit" || type == "reset" || type == "button" || type == "image") {
        const std::string label = field.Is("BUTTON") ? field.InnerText() : field.GetAttribute("value");
        auto* button = new QPushButton(FromGbk(label.empty() && type == "submit" ? std::string("提交") : label), parent);
        connect(button, &QPushButton::clicked, this, [this, node] { Click(*node); });
        return button;
    }
    if (type == "checkbox" || type == "radio") {
        QAbstractButton* check = type == "radio" ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                 : new QCheckBox(parent);
        // All radio buttons share the viewport as parent, and Qt would otherwise treat them as one
        // group, whatever their names.
        if (type == "radio")
            check->setAutoExclusive(false);
        check->setChecked(field.HasAttribute("checked"));
        return check;
    }
    // Any type not handled above, a missing one included, becomes a one-line text field.
    auto* edit = new QLineEdit(FromGbk(field.GetAttribute("value")), parent);
    if (type == "password")
        edit->setEchoMode(QLineEdit::Password);
    // Enter submits without a submitter, so no button's name and value are sent along.
    connect(edit, &QLineEdit::returnPressed, this, [this, node] {
        if (Node* form = node->Closest("FORM"))
            Submit(*form, nullptr);
    });
    return edit;
}

std::string Browser::FieldValue(Node& field) const
{
    // Without a widget, as for hidden inputs, the casts below all give null and the value
    // attribute is returned.
    const auto it = m_fieldWidgets.find(&field);
    QWidget* widget = it == m_fieldWidgets.end() ? nullptr : it->second.data();
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        int index = 0;
        std::string value;
        field.Walk([&](Node& option) {
            // The index advances only on OPTION nodes, in the same walk order in which MakeField
            // filled the box, so it matches the box's own index.
            if (option.Is("OPTION") && index++ == box->currentIndex())
                value = option.HasAttribute("value") ? option.GetAttribute("value") : option.InnerText();
            return true;
        });
        return value;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return ToGbk(edit->text());
    if (auto* area = qobject_cast<QTextEdit*>(widget))
        return ToGbk(area->toPlainText());
    // Push buttons are QAbstractButtons too but aren't checkable, so they fall through to the
    // attribute. An unchecked box gives an empty string, which Submit takes as "leave out"; a
    // checked one without a value gives "on".
    if (auto* check = qobject_cast<QAbstractButton*>(widget); check && check->isCheckable())
        return check->isChecked() ? (field.HasAttribute("value") ? field.GetAttribute("value") : "on") : std::string();
    return field.GetAttribute("value");
}

void Browser::SetFieldValue(Node& field, const std::string& value)
{
    const auto it = m_fieldWidgets.find(&field);
    QWidget* widget = it == m_fieldWidgets.end() ? nullptr : it->second.data();
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        int index = 0;
        field.Walk([&](Node& option) {
            if (option.Is("OPTION")) {
                const std::string optionValue = option.HasAttribute("value") ? option.GetAttribute("value") : option.InnerText();
                // If no option has this value, the selection stays as it was; if several have it,
                // the last one is selected.
                if (optionValue == value)
                    box->setCurrentIndex(index);
                ++index;
            }
            return true;
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(FromGbk(value));
    } else if (auto* area = qobject_cast<QTextEdit*>(widget)) {
        area->setPlainText(FromGbk(value));
    } else if (auto* check = qobject_cast<QAbstractButton*>(widget); check && check->isCheckable()) {
        // Any text that isn't empty sets the check mark, even "0".
        check->setChecked(!value.empty());
    } else {
        // With no widget to hold it, the value goes into the attribute, where FieldValue looks for
        // it.
        field.SetAttribute("value", value);
    }
}

void Browser::ActivateNode(Node* node)
{
    // A click often lands on a text node, so the climb goes up to the nearest element. If there is
    // none, the active element is set to null.
    while (node && !node->IsElement())
        node = node->Parent();
    if (m_document)
        m_document->SetActiveElement(node);
}

bool Browser::Click(Node& element)
{
    ActivateNode(&element);
    Node* target = &element;
    if (Node* link = element.Closest("A"); link && link->HasAttribute("href")) {
        ActivateNode(link);
        // Navigate can replace the document before it returns, as when offline mode fails the load
        // at once. The nodes may be gone by then, so nothing may touch them after this call; the
        // same holds for Submit below.
        Navigate(link->GetAttribute("href"), 0, link->GetAttribute("target"), {}, {}, m_location);
        return true;
    }
    std::string type = target->GetAttribute("type");
    for (char& c : type)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // A BUTTON without a type submits, while an INPUT must say submit or image. Other elements
    // return false, which tells the caller that the click had no effect of its own.
    const bool submits = (target->Is("INPUT") && (type == "submit" || type == "image"))
                         || (target->Is("BUTTON") && (type.empty() || type == "submit"));
    if (Node* form = target->Closest("FORM"); submits && form) {
        Submit(*form, target);
        return true;
    }
    return false;
}

void Browser::Submit(Node& form, Node* submitter)
{
    std::string query;
    auto append = [&query](const std::string& name, const std::string& value) {
        // Names and values are encoded byte by byte, so separators inside them can't break the
        // query: q = "a b" and n = "1&2" give "q=a%20b&n=1%262".
        const QByteArray encodedName = QByteArray::fromStdString(name).toPercentEncoding();
        const QByteArray encodedValue = QByteArray::fromStdString(value).toPercentEncoding();
        query += (query.empty() ? "" : "&") + encodedName.toStdString() + '=' + encodedValue.toStdString();
    };
    form.Walk([&](Node& field) {
        if (!field.IsElement() || !field.HasAttribute("name") || field.HasAttribute("disabled"))
            return true;
        std::string type = field.GetAttribute("type");
        for (char& c : type)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool button = field.Is("BUTTON") || type == "submit" || type == "reset" || type == "button" || type == "image";
        if (button) {
            // Of all the buttons only the one that was pressed is sent, so the receiver can tell
            // which it was.
            if (&field == submitter)
                append(field.GetAttribute("name"), field.GetAttribute("value"));
            return true;
        }
        if (!field.Is("INPUT") && !field.Is("SELECT") && !field.Is("TEXTAREA"))
            return true;
        const std::string value = FieldValue(field);
        if ((type == "checkbox" || type == "radio") && value.empty())
            return true;
        append(field.GetAttribute("name"), value);
        return true;
    });
    std::string action = form.GetAttribute("action");
    // A form without an action goes back to its own page, without that page's query or fragment.
    if (action.empty())
        action = m_location.substr(0, m_location.find_first_of("?#"));
    if (EqualsNoCase(form.GetAttribute("method"), "post")) {
        const std::vector<BYTE> post(query.begin(), query.end());
        Navigate(action, 0, form.GetAttribute("target"), "Content-Type: application/x-www-form-urlencoded", post, m_location);
        return;
    }
    // The form's query replaces one already in the action: "s.asp?x=1" with q = "a" becomes
    // "s.asp?q=a".
    action = action.substr(0, action.find('?'));
    Navigate(action + '?' + query, 0, form.GetAttribute("target"), {}, {}, m_location);
}

void Browser::SetZoom(int level)
{
    // The clamp keeps the level inside kZoomScale, which Relayout indexes without a check.
    m_zoom = std::clamp(level, 0, 4);
    Relayout();
}

bool Browser::Print(const std::string& pdfPath, bool prompt)
{
    if (!m_canvas)
        return false;
    std::unique_ptr<QPrinter> printer;
    if (pdfPath.empty()) {
        CPrintInfo info;
        info.m_bDirect = !prompt;
        printer = printing::AskForPrinter(m_view.GetSafeHwnd(), &info);
        // No printer, no job: the result is false and nothing is printed.
        if (!printer)
            return false;
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(ResolveNativePath(pdfPath)));
    }
    m_canvas->document()->print(printer.get());
    return true;
}

bool Browser::SaveAs(const std::string& path) const
{
    return m_document && !path.empty() && ReplaceFileAtomically(path, m_document->Html(), false);
}

void Browser::Copy() const
{
    // Qt separates paragraphs in selectedText with U+2029, which other programs don't show as a
    // line break, so it becomes a newline. Without a selection the clipboard is left alone.
    if (m_canvas && m_canvas->textCursor().hasSelection())
        QApplication::clipboard()->setText(m_canvas->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

bool Browser::Snapshot(const std::string& pngPath) const
{
    if (!m_window || !m_canvas)
        return false;
    QWidget* widget = KxWidgetOf(m_window->GetSafeHwnd());
    // grab() paints the widget with its children, so the form fields on the canvas appear in the
    // picture. It covers the area in view, not the whole length of the page.
    return widget && widget->grab().save(QString::fromStdString(ResolveNativePath(pngPath)), "PNG");
}

}  // namespace kx::html
