#include "InfoServiceTables.h"

const std::array<std::string, 5> AttachIconTags = {
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标TXT.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标HTM.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标PDF.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标DOC.bmp\">",
    "<IMG boder:none border=0 height=16 width=16 src=\"images\\图标XLS.bmp\">",
};
