// The probe: a Qt generic plugin that an outside driver loads into the running
// program (QT_QPA_GENERIC_PLUGINS=quillonprobe:<socket path>). It answers on a
// local socket, from the GUI thread's event loop, with what a user sees: the
// windows with their types, texts and screen rectangles, the menu bars, tool
// bars, open pop-up menus and Qt's own dialogs. The driver reads it to aim
// its X input and to tell whether the event loop still turns; the probe never
// sends a message to the program's windows or changes anything.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "MenuBar.h"
#include "MenuModel.h"
#include "WidgetBackend.h"
#include "kxplat/Text.h"
#include "kxplat/ToolBar.h"

namespace {

QJsonArray RectOf(const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

QJsonArray ScreenRectOf(const QWidget& widget)
{
    return RectOf(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

// Whether the middle of the widget shows it (or a child of it): no other
// window lies over it there.
bool ShowsAtCenter(QWidget& widget)
{
    for (QWidget* w = QApplication::widgetAt(widget.mapToGlobal(widget.rect().center())); w; w = w->parentWidget())
        if (w == &widget)
            return true;
    return false;
}

QString FromGbk(const std::string& gbk) { return QString::fromStdString(kx::GbkToUtf8(gbk)); }

// The C++ class of the window object, as the program's source names it.
QString DynamicTypeName(const CWnd& wnd)
{
    const char* mangled = typeid(wnd).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      &std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
}

// A menu text without its '&' markers; the accelerator after the tab apart.
QJsonObject MenuText(const QString& text)
{
    const qsizetype tab = text.indexOf(u'\t');
    QString label = tab < 0 ? text : text.left(tab);
    QString plain;
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size())
            ++i;
        plain += label[i];
    }
    QJsonObject item{{"t", plain}};
    if (tab >= 0)
        item["acc"] = text.mid(tab + 1);
    return item;
}

QJsonArray MenuBarItems(kx::MenuBarWnd& bar, const QWidget& widget)
{
    QJsonArray items;
    const auto model = kx::menu::Find(bar.Menu());
    if (!model)
        return items;
    const std::vector<CRect> rects = bar.ItemRects();
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    for (size_t i = 0; i < rects.size() && i < model->items.size(); ++i) {
        QJsonObject item = MenuText(FromGbk(model->items[i].text));
        const CRect& r = rects[i];
        item["r"] = RectOf(QRect(origin + QPoint(r.left, r.top), QSize(r.Width(), r.Height())));
        item["en"] = !model->items[i].IsGrayed();
        items.append(item);
    }
    return items;
}

QJsonArray ToolBarButtons(const CToolBar& bar, const QWidget& widget)
{
    QJsonArray buttons;
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    for (int i = 0; i < bar.GetCount(); ++i) {
        const UINT style = bar.GetButtonStyle(i);
        CRect r;
        bar.GetItemRect(i, &r);
        const QRect shown(QPoint(r.left, r.top), QSize(r.Width(), r.Height()));
        // A bar too short for its row hides the buttons past its end.
        if (style & (TBBS_SEPARATOR | TBBS_HIDDEN) || !widget.rect().contains(shown.center()))
            continue;
        buttons.append(QJsonObject{{"id", static_cast<qint64>(bar.GetItemID(i))},
                                   {"t", FromGbk(bar.GetButtonText(i))},
                                   {"r", RectOf(shown.translated(origin))},
                                   {"en", !(style & TBBS_DISABLED)}});
    }
    return buttons;
}

class SceneWriter {
public:
    QJsonObject Write()
    {
        const auto& input = kx::gui::Input();
        scene_["active"] = static_cast<qint64>(input.active.id);
        scene_["focus"] = static_cast<qint64>(input.focus.id);
        const QWidget* modal = QApplication::activeModalWidget();
        scene_["modal"] = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto* kxWidget = dynamic_cast<kx::gui::Widget*>(top); kxWidget && kxWidget->backend())
                AddWindow(*kxWidget, 0);
            else if (auto* menu = qobject_cast<QMenu*>(top))
                AddMenu(*menu);
            else if (top->windowType() != Qt::ToolTip)
                AddQtWindow(*top);
        }
        scene_["windows"] = windows_;
        scene_["menus"] = menus_;
        scene_["dialogs"] = dialogs_;
        return scene_;
    }

private:
    // A window of the layer and its visible child windows, parents first.
    void AddWindow(kx::gui::Widget& widget, uint32_t parent)
    {
        kx::gui::WidgetBackend& b = *widget.backend();
        QJsonObject w{{"h", static_cast<qint64>(b.hwnd.id)},
                      {"p", static_cast<qint64>(parent)},
                      {"type", DynamicTypeName(b.wnd)},
                      {"cls", QString::fromStdString(b.className)},
                      {"text", FromGbk(b.text)},
                      {"r", ScreenRectOf(widget)},
                      {"en", widget.isEnabled()},
                      {"top", ShowsAtCenter(widget)},
                      {"id", ::GetDlgCtrlID(b.hwnd)}};
        if (auto* bar = dynamic_cast<kx::MenuBarWnd*>(&b.wnd))
            w["bar"] = MenuBarItems(*bar, widget);
        else if (auto* tools = dynamic_cast<CToolBar*>(&b.wnd))
            w["buttons"] = ToolBarButtons(*tools, widget);
        windows_.append(w);
        for (QObject* child : widget.children())
            if (auto* childWidget = dynamic_cast<kx::gui::Widget*>(child);
                childWidget && childWidget->backend() && childWidget->isVisible() && !childWidget->isWindow())
                AddWindow(*childWidget, b.hwnd.id);
    }

    void AddMenu(QMenu& menu)
    {
        QJsonArray items;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QJsonObject item = MenuText(action->text());
            item["r"] = RectOf(QRect(menu.mapToGlobal(menu.actionGeometry(action).topLeft()),
                                     menu.actionGeometry(action).size()));
            item["en"] = action->isEnabled();
            item["sub"] = action->menu() != nullptr;
            item["hot"] = menu.activeAction() == action;
            items.append(item);
        }
        menus_.append(QJsonObject{{"active", QApplication::activePopupWidget() == &menu},
                                  {"r", ScreenRectOf(menu)}, {"items", items}});
    }

    // A window of Qt's own (message boxes, common dialogs, a combo box's list):
    // its buttons, line edits and list rows.
    void AddQtWindow(QWidget& top)
    {
        QJsonObject d{{"type", QString::fromLatin1(top.metaObject()->className())},
                      {"title", top.windowTitle()},
                      {"r", ScreenRectOf(top)},
                      {"modal", QApplication::activeModalWidget() == &top},
                      {"popup", QApplication::activePopupWidget() == &top}};
        if (auto* box = qobject_cast<QMessageBox*>(&top)) {
            d["text"] = box->text();
            d["icon"] = static_cast<int>(box->icon());
        }
        QJsonArray buttons, edits, rows;
        for (QAbstractButton* button : top.findChildren<QAbstractButton*>())
            if (button->isVisible())
                buttons.append(QJsonObject{{"t", MenuText(button->text())["t"]},
                                           {"r", ScreenRectOf(*button)},
                                           {"en", button->isEnabled()}});
        for (QLineEdit* edit : top.findChildren<QLineEdit*>())
            if (edit->isVisible())
                edits.append(QJsonObject{{"t", edit->text()}, {"r", ScreenRectOf(*edit)}, {"en", edit->isEnabled()}});
        for (QAbstractItemView* view : top.findChildren<QAbstractItemView*>())
            if (view->isVisible())
                AddRows(*view, rows);
        d["buttons"] = buttons;
        d["edits"] = edits;
        d["rows"] = rows;
        dialogs_.append(d);
    }

    // The rows of a list that show, for a click on one.
    static void AddRows(QAbstractItemView& view, QJsonArray& rows)
    {
        const QAbstractItemModel* model = view.model();
        if (!model)
            return;
        const QRect shown = view.viewport()->rect();
        for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view.rootIndex());
            const QRect r = view.visualRect(index);
            if (!r.isValid() || !shown.intersects(r))
                continue;
            rows.append(QJsonObject{{"t", index.data().toString()},
                                    {"r", RectOf(QRect(view.viewport()->mapToGlobal(r.topLeft()), r.size()))}});
        }
    }

    QJsonObject scene_;
    QJsonArray windows_, menus_, dialogs_;
};

// One line per request: "ping" is answered with "pong", "scene" with the scene
// as one line of JSON.
class ProbeServer final : public QObject {
public:
    explicit ProbeServer(const QString& path)
    {
        QLocalServer::removeServer(path);
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server_.nextPendingConnection())
                Serve(socket);
        });
        if (!server_.listen(path))
            qWarning("quillon probe: cannot listen on %s", qPrintable(path));
    }

private:
    void Serve(QLocalSocket* socket)
    {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            while (socket->canReadLine()) {
                const QByteArray request = socket->readLine().trimmed();
                if (request == "ping")
                    socket->write("pong\n");
                else if (request == "scene")
                    socket->write(QJsonDocument(SceneWriter().Write()).toJson(QJsonDocument::Compact) + '\n');
                else
                    socket->write("unknown\n");
            }
        });
    }

    QLocalServer server_;
};

class ProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "quillon-probe.json")
public:
    QObject* create(const QString& key, const QString& specification) override
    {
        if (key.compare(QLatin1String("quillonprobe"), Qt::CaseInsensitive) != 0 || specification.isEmpty())
            return nullptr;
        return new ProbeServer(specification);
    }
};

}  // namespace

#include "Probe.moc"
