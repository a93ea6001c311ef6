// A scratch folder for the file tests, removed with everything in it.
#pragma once

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kxplat-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            m_native = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_native.empty())
            std::filesystem::remove_all(m_native, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder in the program's Windows form, with a trailing backslash.
    std::string Windows() const { return kx::FromNativePath(m_native) + "\\"; }
    // A native (UTF-8) path inside the folder.
    std::string Native(const std::string& relative = {}) const {
        return relative.empty() ? m_native : m_native + "/" + relative;
    }

    void WriteNative(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(Native(relative), std::ios::binary);
        out << bytes;
    }
    std::string ReadNative(const std::string& relative) const {
        std::ifstream in(Native(relative), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool ExistsNative(const std::string& relative) const { return std::filesystem::exists(Native(relative)); }

private:
    std::string m_native;
};
