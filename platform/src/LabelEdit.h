// The edit control a list or tree puts over an item's label while the user
// renames it. The control owns the item bookkeeping and the notifications;
// this owns the edit window and its keys.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

#include "kxplat/ControlWnd.h"

namespace kx::controls {

class LabelEdit final : public QObject {
public:
    // Called once the edit has gone, with the text typed (cancel: Escape).
    using Finished = std::function<void(bool cancel, const std::string& text)>;

    explicit LabelEdit(Finished finished) : finished_(std::move(finished)) {}
    ~LabelEdit() override { Close(); }
    LabelEdit(const LabelEdit&) = delete;
    LabelEdit& operator=(const LabelEdit&) = delete;

    // Creates the edit as a child of `owner` over `area` (client coordinates),
    // holding `text`; `view` gets the focus back when the edit ends.
    HWND Open(HWND owner, QWidget* view, const QRect& area, const std::string& text);
    // Once the owner accepted the edit: keys and focus watched, text selected.
    void Start();
    // Ends the edit, reporting the text unless the edit is already ending.
    void Finish(bool cancel);
    // Removes the edit without reporting anything.
    void Close();

    HWND Hwnd() const { return hwnd_; }

private:
    // Enter keeps the text, Escape drops it; leaving the edit keeps it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    Finished finished_;
    HWND hwnd_;
    QPointer<QWidget> editView_;
    QPointer<QWidget> ownerView_;
    bool ending_ = false;
};

}  // namespace kx::controls
