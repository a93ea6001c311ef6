// What the HTML views give the rest of the program at start-up.
#pragma once

// Page links of the main menu open through the HTML view.
void ConnectHtmlServices();
