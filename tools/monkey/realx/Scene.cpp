/*
 * Turns one JSON report from the probe into a Scene of plain values and answers lookups on it.
 * Parse keeps the order in which the report lists things, and the lookups scan from the front.
 * Windows name their parents by handle, which TopLevelOf and Live resolve step by step through
 * Find. The pointers handed out lead into the Scene itself, so they die with it or when its
 * vectors change.
 */
#include "Scene.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "kxplat/Text.h"

namespace kxrealx {
namespace {

// The probe speaks UTF-8; texts are GBK here as everywhere in the program.
std::string Text(const QJsonValue& value) { return kx::Utf8ToGbk(value.toString().toStdString()); }

Rect RectOf(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return {};
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

// An absent list reads as an empty array and gives no items. An entry without "en" counts as
// enabled, while a missing "sub" or "hot" counts as false.
std::vector<Item> Items(const QJsonValue& value)
{
    std::vector<Item> items;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        items.push_back({Text(o["t"]), Text(o["acc"]), RectOf(o["r"]), o["en"].toBool(true), o["sub"].toBool(),
                         o["hot"].toBool(), static_cast<uint32_t>(o["id"].toInteger())});
    }
    return items;
}

uint32_t Handle(const QJsonValue& value) { return static_cast<uint32_t>(value.toInteger()); }

}  // namespace

std::optional<Scene> Scene::Parse(const std::string& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // A lone array such as [] parses without error, hence the second test. Keys missing inside an
    // object are no failure.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    Scene scene;
    scene.active = Handle(root["active"]);
    scene.focus = Handle(root["focus"]);
    scene.modal = Text(root["modal"]);
    for (const QJsonValue& v : root["windows"].toArray()) {
        const QJsonObject o = v.toObject();
        // The values go in by position, so their order must follow the members of Window. The two
        // item lists share a type, and swapping them would still compile.
        scene.windows.push_back({Handle(o["h"]), Handle(o["p"]), Text(o["type"]), Text(o["cls"]), Text(o["text"]),
                                 RectOf(o["r"]), o["en"].toBool(true), o["top"].toBool(true), o["id"].toInt(),
                                 Items(o["bar"]),
                                 Items(o["buttons"])});
    }
    for (const QJsonValue& v : root["menus"].toArray()) {
        const QJsonObject o = v.toObject();
        scene.menus.push_back({o["active"].toBool(), RectOf(o["r"]), Items(o["items"])});
    }
    for (const QJsonValue& v : root["dialogs"].toArray()) {
        const QJsonObject o = v.toObject();
        scene.dialogs.push_back({Text(o["type"]), Text(o["title"]), Text(o["text"]), o["icon"].toInt(),
                                 RectOf(o["r"]), o["modal"].toBool(), o["popup"].toBool(), Items(o["buttons"]),
                                 Items(o["edits"]), Items(o["rows"])});
    }
    return scene;
}

const Window* Scene::Find(uint32_t handle) const
{
    for (const Window& w : windows)
        if (w.handle == handle)
            return &w;
    return nullptr;
}

// Climbs until the parent is 0 or not in the scene. With window 3 under 2 and 2 under 1, a start
// at 3 ends at 1. The parent links must not form a loop.
const Window& Scene::TopLevelOf(const Window& window) const
{
    const Window* w = &window;
    while (const Window* parent = w->parent ? Find(w->parent) : nullptr)
        w = parent;
    return *w;
}

bool Scene::Live(const Window& window) const
{
    for (const Window* w = &window; w; w = w->parent ? Find(w->parent) : nullptr)
        if (!w->enabled)
            return false;
    return true;
}

std::vector<const Window*> Scene::OfType(const std::string& type) const
{
    std::vector<const Window*> found;
    for (const Window& w : windows)
        if (w.type == type)
            found.push_back(&w);
    return found;
}

// Texts are held as GBK, so the argument must be GBK too; the match is exact.
const Window* Scene::Titled(const std::string& text) const
{
    for (const Window& w : windows)
        if (w.text == text)
            return &w;
    return nullptr;
}

// With no menu marked active the last one reported stands in, so null means that there are no
// menus.
const Menu* Scene::ActiveMenu() const
{
    for (const Menu& m : menus)
        if (m.active)
            return &m;
    return menus.empty() ? nullptr : &menus.back();
}

const QtWindow* Scene::MessageBox() const
{
    for (const QtWindow& d : dialogs)
        if (d.type == "QMessageBox")
            return &d;
    return nullptr;
}

}  // namespace kxrealx
