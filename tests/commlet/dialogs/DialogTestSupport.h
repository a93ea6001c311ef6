// What the tests of the library's windows share: a clean settings folder,
// message boxes answered and recorded, the active modal dialog, and pictures
// saved beside the test program.
#pragma once

#include "CommletApp.h"
#include "CommletResources.h"
#include "SettingsAccess.h"

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/Dialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The markets of the server lists.
inline constexpr int kQuote = 1;
inline constexpr int kFutures = 2;

namespace dialogtest {

inline std::string SettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

// The active window as a dialog of the given class, null when it is another.
template <class T>
T* Active()
{
    return dynamic_cast<T*>(CWnd::FromHandle(::GetActiveWindow()));
}

// Saves a picture of the window beside the test program; returns the path.
inline std::string SavePicture(HWND window, const std::string& name)
{
    KxPumpPendingMessages();
    const std::string path = kx::GetProgramFolder() + name;
    auto shot = kxtest::CaptureWindow(window);
    EXPECT_TRUE(KxSavePictureFile(shot->bitmap, path.c_str(), KxPictureFormat::Png)) << path;
    return path;
}

// Clears the settings files and the library's site record; records every
// message box and answers it with `answer`.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::DeleteFilePath(SettingFile("Communication.ini"));
        kx::DeleteFilePath(SettingFile("JovixStar.ini"));
        commlet::Site() = SiteCommonRecord{};
    }

    void WriteServer(int market, const std::string& name, const std::string& address, uint16_t port,
                     uint16_t userChanged = 0)
    {
        ServerRecord record{};
        const std::string key = commlet::EntryKey(market, name);
        SetRecordText(record.key, key);
        SetRecordText(record.address, address);
        record.port = port;
        record.userChanged = userChanged;
        commlet::CommletApp().WriteServerRecord(key.c_str(), record);
    }
    bool ServerExists(int market, const std::string& name, ServerRecord* out = nullptr)
    {
        ServerRecord record{};
        const bool found =
            commlet::CommletApp().ReadServerRecord(commlet::EntryKey(market, name).c_str(), record, market);
        if (out)
            *out = record;
        return found;
    }
    void SetSwitch(const char* key, int value)
    {
        WritePrivateProfileString("通讯设置-市场分类开关", key, std::to_string(value).c_str(),
                                  SettingFile("JovixStar.ini").c_str());
    }
    SiteCommonRecord StoredSite()
    {
        SiteCommonRecord site{};
        commlet::CommletApp().ReadSiteCommon(site);
        return site;
    }

    std::vector<std::string> boxes;
    int answer = IDYES;
    KxCommonDialogHookScope hook{[this](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return answer;
    }};
    commlet::CommletResourceScope resources;
};

} // namespace dialogtest
