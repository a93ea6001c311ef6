/*
 * Fills the callbacks through which menu commands open page links and the provider settings
 * dialog, so those commands reach the HTML code only after this function has run.
 */
#include "HtmlServices.h"

#include "InfoMenuCommands.h"
#include "KxChildFrame.h"
#include "MainCommands.h"

#include <KxDlgZiXunSetting.h>
#include <KxHtmlDlg.h>
#include <KxHtmlView.h>

void ConnectHtmlServices()
{
    RegisterHtmlResources();
    CurrentMainCommandSeams().openPageLink = [](const std::string& link) {
        // The frame is looked up at each call, so a link goes to whichever page is active then.
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        if (auto* view = frame ? dynamic_cast<CKxHtmlView*>(frame->GetCurrentView()) : nullptr) {
            view->OpenPageLink(link);
            return;
        }
        // Menu commands open page links without a page of their own.
        CKxHtmlView opener;
        opener.OpenPageLink(link);
    };
    CurrentInfoMenuSeams().showProviderSettings = [] { ShowZiXunSettingDlg(AfxGetMainWnd()); };
}
