// A page the user keeps under a name of theirs: 系统 → 另存为... and, later,
// 系统 → 打开/删除..., both answered in the page dialog as the user does.
#pragma once

#include <string>

class CQuorDlgNewPage;
class CViewCutPage;

namespace kxshelltest {

// The page dialog in front (新建, 另存为, 打开/删除), or null.
CQuorDlgNewPage* ActivePageDialog();
// 系统 → 另存为... with the name typed in the dialog; true once the page
// file is written.
bool SaveActivePageFromMenu(const std::string& name);
// 系统 → 打开/删除... with the name typed in the dialog; true when the dialog
// opened, and `listed` tells whether it listed the name.
bool OpenSavedPageFromMenu(const std::string& name, bool& listed);
// The chart view of the open user page of that name: a user page holds the
// saved view as its content. Null while it is not open.
CViewCutPage* OpenUserPageView(const std::string& name);

}  // namespace kxshelltest
