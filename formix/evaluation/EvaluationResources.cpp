#include "EvaluationResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/WidgetWindow.h>

namespace evaluation_resources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kField = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Four rows of a check box and the minimum, maximum and step of a parameter.
KxDialogResource ParamSetTemplate()
{
    KxDialogResource d;
    d.id = 7122;
    d.caption = "参数优选设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 296;
    d.cy = 138;
    for (UINT row = 0; row < 4; ++row) {
        const short y = short(10 + 22 * row);
        d.items.push_back({"Button", 7082 + row, "PARAM1", 7, y, 62, 10, kCheck});
        const struct {
            const char* label;
            short x;
            short labelWidth;
        } fields[] = {{"最小值", 72, 26}, {"最大值", 146, 26}, {"测试步长", 220, 34}};
        for (UINT f = 0; f < 3; ++f) {
            d.items.push_back({"Static", 50011 + 10 * row + f, fields[f].label, fields[f].x, short(y + 1),
                               fields[f].labelWidth, 8, kChild});
            d.items.push_back({"Edit", 40011 + 10 * row + f, "", short(fields[f].x + fields[f].labelWidth + 2),
                               short(y - 1), 36, 12, kField});
        }
    }
    d.items.push_back({"Static", 1416, "计算次数统计", 7, 98, 200, 10, kChild});
    d.items.push_back({"Button", 3, "确定", 180, 116, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON});
    d.items.push_back({"Button", IDCANCEL, "取消", 238, 116, 50, 14, kPush});
    return d;
}

// The result of one run: five tabs over the report or the trades, the
// stocks' results below, the buttons beside the tabs.
KxDialogResource SingleResultTemplate()
{
    KxDialogResource d;
    d.id = 7120;
    d.caption = "评测结果";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 300;
    const DWORD list = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    d.items = {
        {"SysTabControl32", 7038, "", 7, 5, 280, 14, kChild | WS_TABSTOP},
        {"Button", 7056, "保存结果", 298, 4, 56, 14, kPush},
        {"Button", 7087, "关闭窗口", 358, 4, 56, 14, kPush},
        {"SysListView32", 7088, "", 7, 22, 406, 180, list},
        {"SysListView32", 7089, "", 7, 208, 406, 86, list},
    };
    return d;
}

}  // namespace evaluation_resources

const KxResourceTable& EvaluationResourceTable()
{
    static const KxResourceTable table{"Formix", {evaluation_resources::ParamSetTemplate(),
                                                 evaluation_resources::SingleResultTemplate()}, {}, {}, {}, {}, {}, {}, {}};
    return table;
}

void RegisterEvaluationResources()
{
    static const bool registered = [] {
        KxRegisterResources(&EvaluationResourceTable());
        return true;
    }();
    (void)registered;
}
