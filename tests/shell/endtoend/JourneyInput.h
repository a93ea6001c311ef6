// What a journey does as the user would: keys and clicks sent to the real
// windows, and the page in front read back.
#pragma once

#include <kxplat/Frame.h>
#include <kxplat/Window.h>

#include <string>
#include <vector>

class CCutRBottom;
class CCutRMainManager;
class CDrawRTable;
class CKxGridTable;
class CViewCutPage;
class CViewRight;

namespace kxshelltest {

// The cut page of the active page frame, or null.
CViewCutPage* ActiveCutPage();
// The report table of a page, or null.
CKxGridTable* TableOf(CViewCutPage* page);
// The right-hand panel of the active chart page, its manager, the code of
// the security it shows, and its lower tables; null or empty without them.
CViewRight* RightPanel();
CCutRMainManager* PanelManager();
std::string PanelStock();
CCutRBottom* PanelTables();
// A cell of the panel's table holds the text.
bool HoldsText(const CDrawRTable* table, const std::string& wanted);
// The value the panel's quote table shows beside a row title.
std::string PanelValue(const char* title);
// A click with the left button at the middle of a rectangle of the window.
void Click(CWnd* window, const RECT& at);
// The key as the user types it: down and up to the focused window.
void Press(CWnd* window, UINT key);
// A letter or digit key as the keyboard delivers it to the window that holds
// the keyboard, which gets its key and character messages.
void TypeCharacter(char ch);
// Types the text as the user's keyboard does, into whichever window holds the
// keyboard: the first character opens the keyboard wizard, whose input line
// then has the focus.
void Type(const std::string& text);
// The keyboard wizard's list beside its focused input line, or null.
CWnd* WizardList();
// Types the text into the wizard and confirms its first match with Enter
// once the wizard's search has listed one.
void TypeAndConfirm(const std::string& text);
// The main window's menu bar walked by the texts (kxframetest::ChooseFromMenuBar).
bool ChooseFromMenuBar(const std::vector<std::string>& path);

}  // namespace kxshelltest
