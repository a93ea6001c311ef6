#include "ToolkitTables.h"

namespace toolkittables {

namespace {

MenuCommandItem Item(const char* text, int id) { return {text, id, kMenuItemFlag}; }
MenuCommandItem Separator() { return {"", 0, kMenuSeparatorFlag}; }

}  // namespace

const std::vector<MenuCommandItem> kHtmlTableMenu = {
    Item("插入表格\tCtrl + T", 4098), Item("表格属性", 4099), Separator(),
    Item("向上添加行", 4100), Item("向下添加行", 4101), Item("向左添加列", 4102), Item("向右添加列", 4103), Separator(),
    Item("删除当前行", 4104), Item("删除当前列", 4105), Separator(),
    Item("拆分单元格", 4106), Item("合并单元格", 4107), Separator(),
    Item("表格背景色", 4108),
};

const std::vector<MenuCommandItem> kHtmlSeparatorLineMenu = {Item("插入分割线", 4096), Item("分割线属性", 4097)};

const std::vector<MenuCommandItem> kHtmlEditMenu = {
    Item("打开", 32), Item("加载", 4110), Item("保存", 33), Item("清空", 4109), Separator(),
    Item("剪切", 34), Item("复制", 35), Item("粘贴", 36), Separator(),
    Item("恢复", 31), Item("撤销", 30), Separator(),
    Item("颜色设置", 4111),
};

const std::vector<MenuCommandItem> kHtmlNavigationMenu = {Item("向后", 4113), Item("向前", 4114)};
const std::vector<MenuCommandItem> kHtmlParagraphMenu = {Item("段落", 4115)};

const std::array<std::string, 4> kHtmlListTemplates = {
    "<DIV>TMKHTML_Replace_Name_List</DIV>",
    "<DIV><a href=\"TMKHTML_Replace_Name_Href\"><font color=\"blue\">TMKHTML_Replace_Name</font></a></td></DIV>",
    "<DIV><STRONG><a href=\"TMKHTML_Replace_Info_Href\"><font color=\"red\">TMKHTML_Replace_Info</font></a><STRONG></DIV>",
    "<DIV><STRONG><font face=黑体 color=\"red\">TMKHTML_Replace_ExtendInfo</font></STRONG></DIV>",
};

const std::array<std::string, 5> kStarRatings = {
    "★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★",
};

const std::array<std::string, 2> kAverageLabels = {"日均资产", "日均交易量"};
const std::array<std::string, 4> kPeriodLabels = {"一月", "季度", "半年", "一年"};
const std::array<std::string, 4> kColumnLabels = {"指标类型", "最小值", "最大值", "佣金"};

}  // namespace toolkittables
