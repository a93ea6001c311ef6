#!/usr/bin/env python3
"""The layers check on small trees: a lower folder declares, an upper folder
defines; each case adds one file to a tree that passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

LOW_HEADER = """#pragma once
namespace pages {
class Frame {
public:
    virtual ~Frame() = default;
    void Show();
};
int OpenPage(const char* name,
             int activate);
}  // namespace pages
int CountPages();
"""
LOW_SOURCE = '#include "Frame.h"\nvoid pages::Frame::Show() {}\nint CountPages() { return 0; }\n'


class LayersCheck(unittest.TestCase):
    def run_check(self, extra_files):
        with tempfile.TemporaryDirectory() as root:
            files = {
                "scripts/layers.txt": "platform\nquillon/low\nquillon/top\n",
                "README.md": "| `platform/` | a |\n| `quillon/low/` | b |\n| `quillon/top/` | c |\n",
                "platform/Types.h": "#pragma once\n",
                "quillon/low/Frame.h": LOW_HEADER,
                "quillon/low/Frame.cpp": LOW_SOURCE,
                **extra_files,
            }
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_what_an_upper_folder_may_and_may_not_define(self):
        cases = [
            ("nothing added", {}, None),
            ("a member of a class declared below",
             {"quillon/top/Shell.cpp": '#include <Frame.h>\nnamespace pages {\nvoid Frame::Show()\n{\n}\n}\n'},
             "quillon/top/Shell.cpp: defines pages::Frame"),
            ("a free function declared below, over two lines",
             {"quillon/top/Shell.cpp": "#include <Frame.h>\nint pages::OpenPage(const char* name,\n"
                                       "                    int activate) { return 0; }\n"},
             "quillon/top/Shell.cpp: defines pages::OpenPage"),
            ("a global function declared below",
             {"quillon/top/Shell.cpp": "int CountPages()\n{\n    return 1;\n}\n"},
             "quillon/top/Shell.cpp: defines CountPages"),
            ("a file-local function of the same name",
             {"quillon/top/Shell.cpp": "static int CountPages() { return 1; }\n"
                                       "namespace {\nint OpenPage(const char*, int) { return 0; }\n}\n"}, None),
            ("a function of the same name in another namespace",
             {"quillon/top/Shell.cpp": "namespace shellpages {\nint OpenPage(const char*, int) { return 0; }\n}\n"},
             None),
            ("an implementation of the interface below",
             {"quillon/top/Shell.h": "#pragma once\n#include <Frame.h>\nclass ShellFrame : public pages::Frame {};\n",
              "quillon/top/Shell.cpp": '#include "Shell.h"\nIMPLEMENT_DYNAMIC(ShellFrame, pages::Frame)\n'}, None),
            ("a function the upper folder declares too",
             {"quillon/top/Count.h": "#pragma once\nint CountPages();\n",
              "quillon/top/Count.cpp": "int CountPages() { return 2; }\n"}, None),
            ("an include of a folder above",
             {"quillon/low/Up.cpp": "#include <Shell.h>\n", "quillon/top/Shell.h": "#pragma once\n"},
             "quillon/low/Up.cpp -> quillon/top/Shell.h: includes a folder that is not below it"),
        ]
        for name, extra, problem in cases:
            with self.subTest(name):
                code, output = self.run_check(extra)
                if problem is None:
                    self.assertEqual(code, 0, output)
                else:
                    self.assertEqual(code, 1, output)
                    self.assertIn(problem, output)


if __name__ == "__main__":
    unittest.main()
