// An application object whose profile is a fresh file in the test program's
// folder, for the parts that keep their settings in the application profile.
#pragma once

#include <kxplat/FileSystem.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace bartest {

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(kx::ResolveNativePath(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream(kx::ResolveNativePath(path), std::ios::binary) << text;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CWinApp>("Quillon");
        ASSERT_EQ(AfxGetApp(), app.get());
        profile = kx::GetProgramFolder() + "BarProfile.ini";
        std::remove(kx::ResolveNativePath(profile).c_str());
        app->m_pszProfileName = strdup(profile.c_str());
    }
    void TearDown() override { app.reset(); }

    std::unique_ptr<CWinApp> app;
    std::string profile;
};

}  // namespace bartest
