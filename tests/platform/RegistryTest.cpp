/*
 * Runs the registry calls against a text file in a scratch folder, so that what is stored can be
 * checked both through the calls and in the file itself. The fixture sets up the folder first and
 * then points the registry at it for the length of one test. Tests that check storage write
 * through a key handle, close it, call kx::ReloadRegistry and open the key again, so the values
 * read must have come from the file. Others start from no file at all or from one written by hand.
 */
#include "FileTestSupport.h"
#include "ScopedRegistryHome.h"

#include <kxplat/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Points the registry at a scratch folder for one test.
class Registry : public ::testing::Test {
protected:
    std::string FileText() const { return dir.ReadNative("quillon/registry.ini"); }

    ScratchFolder dir;

private:
    // Must be declared after dir: members are built in order and this one needs the folder's path.
    // They are destroyed in reverse, so the registry is let go before the folder.
    ScopedRegistryHome m_home{dir.Native()};
};

const char kInternet[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Follows two values from creation through a reload to the exact text of the file. Key and value
// names are matched without regard to case, but the file keeps the spelling they were created
// with.
TEST_F(Registry, StoresStringsAndNumbersInTheUserFile) {
    EXPECT_EQ(kx::RegistryFilePath(), dir.Native("quillon/registry.ini"));
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kInternet, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                             &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    DWORD enable = 1;
    EXPECT_EQ(RegSetValueEx(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<BYTE*>(&enable), 4), ERROR_SUCCESS);
    const char server[] = "proxy.example:8080";
    // The size includes the terminating NUL: 18 characters and 1 make 19, and the same 19 is
    // expected back from the queries.
    EXPECT_EQ(RegSetValueEx(key, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server), sizeof server),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle must stop being valid at once, so closing it twice is reported as an error.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    kx::ReloadRegistry();  // everything comes back from the file
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kInternet, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, "proxyenable", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(size, 4u);

    // The size first, then the text, as the callers do.
    size = 0;
    // With a null data pointer only the type and the size are returned, and the call succeeds even
    // though size goes in as 0.
    EXPECT_EQ(RegQueryValueEx(key, "ProxyServer", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof server);
    char small[4];
    DWORD smallSize = sizeof small;
    // A buffer that is too small gives ERROR_MORE_DATA, and smallSize changes from 4 to the 19
    // bytes needed, so a caller can allocate and try again.
    EXPECT_EQ(RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &smallSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, sizeof server);
    std::string text(size, '\0');
    EXPECT_EQ(RegQueryValueEx(key, "ProxyServer", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text.c_str(), server);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    // Creating the deep key also created its parents, and each has a header of its own even when
    // it holds no values. Numbers are written as eight hex digits, and lines end in '\n' alone.
    EXPECT_EQ(FileText(),
              "REGEDIT4\n"
              "\n[HKEY_CURRENT_USER\\Software]\n"
              "\n[HKEY_CURRENT_USER\\Software\\Microsoft]\n"
              "\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows]\n"
              "\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
              "\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n"
              "\"ProxyEnable\"=dword:00000001\n"
              "\"ProxyServer\"=\"proxy.example:8080\"\n");
}

TEST_F(Registry, MissingKeysAndBadHandles) {
    HKEY key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tarvis软件\\Font Settings", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // The handle was never initialised here, so this holds only if the failed open sets it to
    // null.
    EXPECT_FALSE(key);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(HKEY(12345), "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY(12345), "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(dir.ExistsNative("quillon/registry.ini"));  // reading creates nothing
}

// Checks that values survive the trip through the text file byte for byte, including those that
// need escaping or hold NULs.
TEST_F(Registry, GbkKeysBinaryValuesAndEscapes) {
    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Tarvis软件\\Font Settings", &key), ERROR_SUCCESS);
    float zoom = 1.25f;
    EXPECT_EQ(RegSetValueEx(key, "Font Zoom", 0, REG_BINARY, reinterpret_cast<BYTE*>(&zoom), 4), ERROR_SUCCESS);
    const char tricky[] = "C:\\\"quoted\"\\\x95\x5C";  // backslashes, quotes, a GBK trail 5C
    EXPECT_EQ(RegSetValueEx(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(tricky), sizeof tricky),
              ERROR_SUCCESS);
    // A null name sets the key's default value. It is read back below under the name "", so both
    // spellings mean the same value.
    EXPECT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("dflt"), 5), ERROR_SUCCESS);
    // The literal adds a NUL of its own, which gives the 5 bytes a, NUL, b, NUL, NUL. The closing
    // empty string is part of the data and must come back too.
    const BYTE multi[] = "a\0b\0";
    EXPECT_EQ(RegSetValueEx(key, "Multi", 0, REG_MULTI_SZ, multi, sizeof multi), ERROR_SUCCESS);
    RegCloseKey(key);

    kx::ReloadRegistry();
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "software\\TARVIS软件\\font settings", &key), ERROR_SUCCESS);
    float read = 0;
    DWORD type = 0, size = sizeof read;
    EXPECT_EQ(RegQueryValueEx(key, "Font Zoom", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(read, 1.25f);
    char text[64];
    // The size is capacity on the way in and length on the way out, so it has to be set again
    // before each query.
    size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, tricky);
    size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "dflt");
    BYTE multiRead[8];
    size = sizeof multiRead;
    EXPECT_EQ(RegQueryValueEx(key, "Multi", nullptr, &type, multiRead, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_MULTI_SZ);
    EXPECT_EQ(size, sizeof multi);
    EXPECT_EQ(std::memcmp(multiRead, multi, sizeof multi), 0);

    // Values in order.
    char name[32];
    DWORD nameLength = sizeof name;
    // The length goes in as room for 32 characters and comes out as 9, without the NUL. Four
    // values were stored, so index 4 is the first one past the end.
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameLength, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Font Zoom");
    EXPECT_EQ(nameLength, 9u);
    nameLength = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 4, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    EXPECT_EQ(RegDeleteValue(key, "path"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "path"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// Creating a path makes the keys above it as well, so "shell" already exists when it is asked for
// in another case, and the disposition says it was opened and not created.
TEST_F(Registry, SubKeysEnumerateAndDelete) {
    HKEY root;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, ".txt", &root), ERROR_SUCCESS);
    HKEY shell;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "txtfile\\shell\\open\\command", &shell), ERROR_SUCCESS);
    RegCloseKey(shell);
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "txtfile\\shell\\print", &shell), ERROR_SUCCESS);
    RegCloseKey(shell);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "TXTFILE\\Shell", 0, nullptr, 0, KEY_READ, nullptr, &shell,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    char name[16];
    EXPECT_EQ(RegEnumKey(shell, 0, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "open");
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(shell, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "print");
    EXPECT_EQ(length, 5u);
    // "print" needs 6 bytes with its NUL, so a length of 3 must be refused.
    length = 3;
    EXPECT_EQ(RegEnumKeyEx(shell, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKey(shell, 2, name, sizeof name), ERROR_NO_MORE_ITEMS);

    EXPECT_EQ(RegDeleteKey(shell, "open"), ERROR_ACCESS_DENIED);  // it has a sub-key
    // The name may be a path below the handle. Once "command" is gone "open" has no sub-keys, and
    // the next call can delete it.
    EXPECT_EQ(RegDeleteKey(shell, "open\\command"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(shell, "OPEN"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(shell, "open"), ERROR_FILE_NOT_FOUND);
    // The indexes close up after a delete: "print" moves from 1 to 0, so a loop that deletes while
    // counting upwards would skip keys.
    EXPECT_EQ(RegEnumKey(shell, 0, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "print");
    RegCloseKey(shell);
    RegCloseKey(root);
}

// The file appears after the fixture has set up the registry, and is found with no call to reload.
// It has "\r\n" line ends, a comment and blank lines, which the reader must accept.
TEST_F(Registry, PicksUpAFileWrittenByHand) {
    std::filesystem::create_directories(dir.Native("quillon"));
    dir.WriteNative("quillon/registry.ini",
                    "REGEDIT4\r\n\r\n"
                    "; hand-written\r\n"
                    "[HKEY_LOCAL_MACHINE\\Software\\KxInfo\\ZudEvUrerov]\r\n"
                    "\"Count\"=dword:0000002a\r\n"
                    "\"Bad\"=dword:zz\r\n"
                    "\"Title\"=\"Quillon \\\"x\\\"\"\r\n");
    HKEY key;
    // The trailing backslash in the path is ignored.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\KxInfo\\ZudEvUrerov\\", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 42u);
    // "zz" is not hex, so that one value is dropped as if it were missing, while Count before it
    // and Title after it are still read.
    EXPECT_EQ(RegQueryValueEx(key, "Bad", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    char title[32];
    size = sizeof title;
    EXPECT_EQ(RegQueryValueEx(key, "Title", nullptr, nullptr, reinterpret_cast<BYTE*>(title), &size), ERROR_SUCCESS);
    EXPECT_STREQ(title, "Quillon \"x\"");
    // The intermediate keys exist too.
    HKEY parent;
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\KxInfo", &parent), ERROR_SUCCESS);
    RegCloseKey(parent);
    RegCloseKey(key);
}

}  // namespace
