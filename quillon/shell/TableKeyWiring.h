// Connects the report table's keys and menus to the page frames and page
// views: Enter, F5 and a double click open the row's security, F3/F4/F6 reach
// their pages, the right button shows the page's menus.
#pragma once

void ConnectTableKeys();
