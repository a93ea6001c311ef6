// The engine behind CHtmlView: navigation, loading, history and the canvas
// that shows the laid-out document with its form fields.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextEdit>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kxplat/HtmlView.h"

class QNetworkAccessManager;
class QTextDocument;
class QNetworkReply;

namespace kx::html {

// How a document is shown: the Qt rich text made from the DOM, where each
// text run and link knows its node, and placeholders hold the form fields.
struct Layout {
    std::string richText;                 // UTF-8 markup for Qt's rich-text importer
    std::string styleSheet;               // the page's STYLE text
    std::vector<Node*> nodes;             // marker index → node
    std::vector<Node*> fields;            // form fields in document order
    std::map<std::string, std::string> images;  // resource name → image bytes
};

// Builds the layout of a document; images are read through load (local and
// resource pages only; web images are left out).
Layout BuildLayout(Document& document, const std::function<bool(const std::string& src, std::string& bytes)>& load);

// Marks in the rich text that the canvas maps back to nodes.
inline constexpr char kNodeMarker[] = "\x1Fkx:";
inline constexpr char kLinkScheme[] = "kxlink:";
inline constexpr char kFieldScheme[] = "kxfield:";
inline constexpr char kImageScheme[] = "kximg:";

// Turns the node markers of the document's runs into the given character
// property holding the node's index, so a position finds its node.
void MarkersToNodeProperty(QTextDocument* text, int property);

class Browser final : public QObject {
public:
    explicit Browser(CHtmlView& view);
    ~Browser() override;

    bool Create(CWnd* host, const RECT& rect);
    void Destroy();
    CWnd* Window() const { return m_window.get(); }

    void Navigate(const std::string& url, DWORD flags, const std::string& target, const std::string& headers,
                  const std::vector<BYTE>& post, const std::string& source);
    void GoBack() { GoToHistory(m_historyIndex - 1); }
    void GoForward() { GoToHistory(m_historyIndex + 1); }
    void Stop();
    void Refresh();
    bool Busy() const { return m_busy; }
    const std::string& Location() const { return m_location; }
    Document* document() const { return m_document.get(); }
    const std::string& NavigationSource() const { return m_source; }

    int Zoom() const { return m_zoom; }
    void SetZoom(int level);
    // To the PDF file when one is named, else to the printer (asking the user when prompting).
    bool Print(const std::string& pdfPath, bool prompt);
    bool SaveAs(const std::string& path) const;
    void Copy() const;
    bool silent = false;
    bool offline = false;

    void Relayout();
    bool Snapshot(const std::string& pngPath) const;
    bool Click(Node& element);
    std::string FieldValue(Node& field) const;
    void SetFieldValue(Node& field, const std::string& value);

    // The absolute form of an address written on the current page.
    std::string Resolve(const std::string& address) const;

private:
    class Canvas;
    void Load(const std::string& url, const std::string& headers, const std::vector<BYTE>& post, bool addToHistory);
    void LoadLocal(const std::string& url, bool addToHistory);
    void LoadWeb(const std::string& url, const std::string& headers, const std::vector<BYTE>& post, bool addToHistory);
    void Show(const std::string& url, const std::string& bytes, const std::string& charset, bool addToHistory);
    void Fail(const std::string& url, DWORD status);
    void GoToHistory(int index);
    void CommandStates();
    bool ReadLocal(const std::string& url, std::string& bytes) const;
    void ActivateNode(Node* node);
    void Submit(Node& form, Node* submitter);
    QWidget* MakeField(Node& field);
    void PlaceFields();

    CHtmlView& m_view;
    std::unique_ptr<CWnd> m_window;
    QPointer<Canvas> m_canvas;
    std::unique_ptr<Document> m_document;
    Layout m_layout;
    std::map<Node*, QPointer<QWidget>> m_fieldWidgets;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    std::string m_location;
    std::string m_source;
    std::vector<std::string> m_history;
    int m_historyIndex = -1;
    bool m_busy = false;
    int m_zoom = 2;
    uint64_t m_generation = 0;  // a newer navigation drops older loads
};

// Whether a local path (native, absolute) lies inside a folder the pages may load from.
bool IsPageFolderPath(const std::string& nativePath);

}  // namespace kx::html
