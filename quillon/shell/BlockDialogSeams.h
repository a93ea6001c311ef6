// The block dialogs in the program: the hooks they need of the page frames,
// the page-frame commands that open them and the formula library's
// "Compile Data" requests for a block or a range.
#pragma once

#include <kxplat/Types.h>

void InstallBlockDialogSeams();
// "Compile Data" 1 (the block manager for the requesting window) and 2 (the
// range dialog for it); false for another code.
bool AnswerBlockDialogRequest(WPARAM code, LPARAM argument, LRESULT& answer);
