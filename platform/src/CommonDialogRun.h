// What the common dialogs and message boxes share: the answer hook and the
// modal run of a Qt dialog on the layer's message loop.
#pragma once

#include <QDialog>
#include <QString>

#include "kxplat/CommonDialog.h"

namespace kx::dialogs {

// Asks the installed answer hook; false when there is none.
bool AskHook(KxCommonDialogRequest& request, int* result);

// Shows the dialog over the owner and runs the thread's loop until it closes;
// the owner is disabled meanwhile. Returns QDialog's result code.
int RunModal(QDialog& dialog, HWND owner);

QString ToQt(const std::string& gbk);
std::string FromQt(const QString& text);
// File names: lossless in both directions.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

}  // namespace kx::dialogs
