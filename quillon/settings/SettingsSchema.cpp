// The settings vocabulary: every colour, font and option item with its id,
// display name and factory default, in registration order (which is also
// the order of the settings lists and of the defaults).
#include "PublicData.h"

#include "FontFactory.h"
#include "FormulaLookups.h"
#include "SettingsFiles.h"
#include "SettingsResources.h"
#include "SettingsServices.h"

#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>

namespace {
constexpr int kNoSysColor = -1;
constexpr int32_t kNotALine = -1;
constexpr int kBold = kFontBold;
constexpr int kNormal = 0;
constexpr uint32_t kDefaultOptions = 0x615310FA;
constexpr uint8_t kKLineParamLimit = 3;
}  // namespace

struct CPublicData::ColorRow {
    int16_t id;
    const char* name;
    COLORREF colour;
    int sysColor;  // a system colour read at registration instead, or kNoSysColor
    bool listed;
    int32_t penStyle;
    int32_t penWidth;
};

struct CPublicData::FontRow {
    int16_t id;
    const char* name;
    const char* face;
    int size;
    int flags;
    bool listed;
    FontItem CPublicData::*member;  // the member of an item without an id
};

struct CPublicData::OptionRow {
    const char* name;
    uint8_t kind;
    int32_t value;
    const char* text;
};

namespace {

using ColorRow = CPublicData::ColorRow;
#define KX_COLOR(id, name, colour, listed) ColorRow{id, name, colour, kNoSysColor, listed, kNotALine, 0}
#define KX_LINE(id, name, colour, style, width) ColorRow{id, name, colour, kNoSysColor, true, style, width}
#define KX_SYSCOLOR(id, name, index, listed) ColorRow{id, name, 0, index, listed, kNotALine, 0}

const ColorRow kColorRows[] = {
    KX_COLOR(2, "Tessel菜单文本", 0x00FFFF, false),
    KX_COLOR(3, "Tessel菜单标题文本", 0xFFFF00, false),
    KX_COLOR(4, "背景", 0x000000, true),
    KX_COLOR(5, "固定文本", 0xE5E5E5, true),
    KX_COLOR(6, "名称文本", 0x00FFFF, true),
    KX_COLOR(7, "代码文本", 0x00FFFF, true),
    KX_COLOR(8, "图元内顶部标题文本", 0x00FFFF, false),
    KX_COLOR(9, "上涨", 0x3C3CFF, true),
    KX_COLOR(10, "下跌", 0x00E600, true),
    KX_COLOR(11, "平盘", 0xFFFFFF, true),
    KX_COLOR(12, "总手;手数", 0x00C4C4, true),
    KX_COLOR(13, "现手", 0x00C4C4, true),
    KX_COLOR(14, "成交额", 0x00C4C4, true),
    KX_COLOR(15, "日期/时间", 0xFFFFFF, true),
    KX_COLOR(16, "买卖差值", 0xFF54FF, true),
    KX_COLOR(17, "横线", 0x000080, true),
    KX_COLOR(18, "竖线", 0x000080, true),
    KX_LINE(19, "分时图，网格横线", 0x000080, 0, 1),
    KX_COLOR(20, "分时图，网格竖线", 0x000080, true),
    KX_LINE(21, "图形边框线", 0x000080, 0, 1),
    KX_LINE(22, "图形坐标刻度线", 0x000080, 0, 1),
    KX_COLOR(23, "日线横坐标文本", 0x0000A8, true),
    KX_COLOR(24, "日线纵坐标文本", 0x0000A8, true),
    KX_COLOR(25, "成交量纵坐标文本", 0x00CCCC, true),
    KX_COLOR(26, "量比纵坐标文本", 0x00CCCC, true),
    KX_COLOR(27, "买卖力道纵坐标文本", 0x00CCCC, true),
    KX_COLOR(28, "ＡＤＬ纵坐标文本", 0x00CCCC, true),
    KX_COLOR(29, "多空纵坐标文本", 0x00CCCC, true),
    KX_COLOR(30, "分时图, 价格线", 0xFFFFFF, true),
    KX_LINE(31, "分时图, 中间横线", 0x000080, 0, 2),
    KX_COLOR(32, "均线", 0x54FFFF, true),
    KX_COLOR(33, "成交量跌", 0xFFFF00, true),
    KX_COLOR(34, "成交量涨", 0x54FFFF, true),
    KX_COLOR(35, "量比指标", 0xFFFFFF, true),
    KX_LINE(36, "ＡＤＬ指标线", 0xFFFFFF, 0, 0),
    KX_LINE(37, "多空指标线", 0xFFFFFF, 0, 0),
    KX_COLOR(38, "买卖力道之买量", 0xFFFFFF, true),
    KX_COLOR(39, "买卖力道之卖量", 0x54FFFF, true),
    KX_COLOR(40, "日线顶部横线", 0x0000A8, true),
    KX_COLOR(41, "上涨线(阳线)", 0x3C3CFF, true),
    KX_COLOR(42, "下跌线(阴线)", 0xE6FF00, true),
    KX_COLOR(43, "上涨填充(阳线)", 0x000000, true),
    KX_COLOR(44, "下跌填充(阴线)", 0xE6FF00, true),
    KX_COLOR(46, "图形标题", 0xC0C000, false),
    KX_COLOR(47, "图形背景", 0x00C000, false),
    KX_COLOR(48, "Tab背景", 0x000000, true),
    KX_COLOR(49, "Tab文本", 0xE5E5E5, true),
    KX_COLOR(50, "Tab击活背景", 0x000000, true),
    KX_COLOR(51, "Tab击活文本", 0x3C3CFF, true),
    KX_LINE(52, "Tab边框", 0x000080, 0, 1),
    KX_COLOR(53, "Tab左右滚动条", 0x000080, true),
    KX_COLOR(54, "移动标记背景", 0x6A240A, false),
    KX_LINE(55, "移动光标线", 0x808080, 0, 1),
    KX_COLOR(56, "参数修改背景", 0xC0C0C0, true),
    KX_SYSCOLOR(57, "对话框背景", COLOR_BTNFACE, false),
    KX_SYSCOLOR(58, "对话框前景", COLOR_BTNTEXT, false),
    KX_SYSCOLOR(59, "对话框静态文本背景", COLOR_BTNFACE, false),
    KX_SYSCOLOR(60, "对话框静态文本前景", COLOR_BTNTEXT, false),
    KX_COLOR(61, "编辑框背景", 0xFFFFFF, false),
    KX_SYSCOLOR(62, "编辑框前景", COLOR_BTNTEXT, false),
    KX_COLOR(63, "列表框背景", 0xFFFFFF, false),
    KX_SYSCOLOR(64, "列表框前景", COLOR_BTNTEXT, false),
    KX_COLOR(65, "滚动条背景", 0x000000, true),
    KX_COLOR(66, "滚动条前景", 0x000080, true),
    KX_COLOR(67, "按钮背景", 0xFFFFFF, false),
    KX_SYSCOLOR(68, "按钮前景", COLOR_BTNTEXT, false),
    KX_COLOR(69, "列表树背景", 0xFFFFFF, false),
    KX_SYSCOLOR(70, "列表树前景", COLOR_BTNTEXT, false),
    KX_COLOR(71, "列表控件背景", 0xFFFFFF, false),
    KX_SYSCOLOR(72, "列表控件前景", COLOR_BTNTEXT, false),
    KX_COLOR(73, "Tab菜单背景", 0xFF0000, true),
    KX_COLOR(74, "Tab菜单前景", 0xFFFFFF, true),
    KX_COLOR(75, "状态条文本", 0x000000, true),
    KX_COLOR(76, "进 度 条", 0x0080FF, true),
    KX_COLOR(77, "跑马灯文本", 0xFF54FF, false),
    KX_LINE(78, "报表横线", 0x000080, 0, 1),
    KX_LINE(79, "报表竖线", 0x000080, 0, 1),
    KX_COLOR(80, "成本分布", 0x202020, true),
    KX_COLOR(81, "火焰山", 0x0000FF, true),
    KX_COLOR(82, "活跃度", 0xFF0000, true),
    KX_COLOR(83, "资讯背景颜色", 0x000000, true),
    KX_COLOR(84, "资讯前景颜色", 0x00FFFF, true),
    KX_COLOR(85, "资讯标题背景颜色", 0x008000, false),
    KX_COLOR(86, "资讯标题前景颜色", 0x00FF00, false),
    KX_LINE(87, "日线图，网格横线", 0x0000A8, 2, 0),
    KX_LINE(88, "日线图，网格竖线", 0x0000A8, 2, 0),
    KX_LINE(89, "加亮背景颜色", 0x000000, 2, 0),
    KX_LINE(90, "加亮前景颜色", 0x00FFFF, 2, 0),
    KX_LINE(91, "主标题线条", 0xC0C0C0, 2, 1),
    KX_COLOR(92, "主标题文本填充", 0xC8D0D4, true),
    KX_COLOR(93, "主标题条主文本", 0x0000FF, true),
    KX_COLOR(94, "主标题条副文本", 0xFF0000, true),
    KX_COLOR(95, "报表降序加亮", 0x000000, true),
    KX_COLOR(96, "报表升序加亮", 0x000000, true),
    KX_LINE(97, "缺省指标线1", 0xFFFFFF, 0, 1),
    KX_LINE(98, "缺省指标线2", 0x00EAEA, 0, 1),
    KX_LINE(99, "缺省指标线3", 0xAE00AE, 0, 1),
    KX_LINE(100, "缺省指标线4", 0xFFFF00, 0, 1),
    KX_LINE(101, "缺省指标线5", 0xFF0000, 0, 1),
    KX_LINE(102, "缺省指标线6", 0x00FF00, 0, 1),
    KX_LINE(103, "缺省指标线7", 0x808080, 0, 1),
    KX_LINE(104, "缺省指标线8", 0x008080, 0, 1),
    KX_LINE(105, "缺省指标线9", 0x000080, 0, 1),
    KX_LINE(106, "缺省指标线10", 0x808000, 0, 1),
    KX_LINE(107, "缺省指标线11", 0x800000, 0, 1),
    KX_LINE(108, "缺省指标线12", 0x008000, 0, 1),
    KX_LINE(109, "缺省指标线13", 0xFF0000, 0, 1),
    KX_LINE(110, "缺省指标线14", 0xC07B7B, 0, 1),
    KX_LINE(111, "缺省指标线15", 0x666666, 0, 1),
    KX_LINE(112, "缺省指标线16", 0x0000FF, 0, 1),
    KX_LINE(113, "缺省指标线17", 0x5BADFF, 0, 1),
    KX_LINE(114, "缺省指标线18", 0x32CD32, 0, 1),
    KX_LINE(115, "缺省指标线19", 0x71B33C, 0, 1),
    KX_LINE(116, "缺省指标线20", 0x00FFFF, 0, 1),
    KX_LINE(117, "缺省指标线21", 0x00FF00, 0, 1),
    KX_LINE(118, "缺省指标线22", 0x8B8368, 0, 1),
    KX_LINE(119, "缺省指标线23", 0xFFFFFF, 0, 1),
    KX_SYSCOLOR(120, "状态条背景", COLOR_BTNFACE, true),
    KX_SYSCOLOR(121, "tip提示标题背景", COLOR_INFOBK, true),
    KX_SYSCOLOR(122, "tip提示标题前景", COLOR_INFOTEXT, true),
    KX_SYSCOLOR(123, "tip提示文本背景", COLOR_INFOBK, true),
    KX_SYSCOLOR(124, "tip提示文本前景", COLOR_INFOTEXT, true),
    KX_COLOR(125, "报表表头文本", 0xE5E5E5, true),
    KX_COLOR(126, "报表固定文本", 0xE5E5E5, true),
    KX_COLOR(127, "报表动态文本", 0xE5E5E5, true),
    KX_COLOR(128, "报表标题条文本", 0x00FFFF, true),
    KX_COLOR(129, "港股买盘标题背景", 0x0000C0, true),
    KX_COLOR(130, "港股卖盘标题背景", 0xFF8080, true),
    KX_COLOR(131, "港股相关证券标题背景", 0xE18080, true),
    KX_COLOR(132, "港股相关证券标题前景", 0xE10000, true),
    KX_COLOR(133, "可翻页箭头色", 0x0000FF, true),
    KX_COLOR(134, "不可翻页箭头色", 0x767676, true),
    KX_LINE(135, "拆分边框色", 0x000080, 0, 1),
    KX_COLOR(136, "经纪名色一", 0x000000, true),
    KX_COLOR(137, "经纪名色二", 0xFF0000, true),
    KX_COLOR(138, "经纪名色三", 0x0000FF, true),
    KX_COLOR(139, "报表动态提示背景颜色", 0x000000, true),
    KX_COLOR(140, "报表动态提示前景颜色", 0x00FFFF, true),
};
#undef KX_COLOR
#undef KX_LINE
#undef KX_SYSCOLOR

using FontRow = CPublicData::FontRow;
const FontRow kFontRows[] = {
    {2000, "Tessel菜单体文本", "楷体_GB2312", 14, kBold, false, nullptr},
    {2002, "Tessel菜单标题文本", "楷体_GB2312", 35, kBold, false, nullptr},
    {2001, "指数条", "宋体", 12, kBold, true, nullptr},
    {2003, "固定文本", "宋体", 16, kBold, true, nullptr},
    {2004, "名称标题文本", "宋体", 16, kBold, true, nullptr},
    {2005, "报表字段文本", "宋体", 16, kBold, true, nullptr},
    {2006, "报表固定文本", "宋体", 16, kBold, true, nullptr},
    {2007, "报表动态文本", "System", 16, kBold, true, nullptr},
    {2008, "Tab标签文本", "宋体", 12, kNormal, true, nullptr},
    {-1, "F10资讯Tab标签文本", "宋体", 16, kNormal, false, &CPublicData::m_fontF10Tab},
    {-1, "页面Tab标签文本", "宋体", 12, kNormal, false, &CPublicData::m_fontPageTab},
    {-1, "报价页面Tab标签文本", "宋体", 12, kNormal, false, &CPublicData::m_fontQuotePageTab},
    {2009, "资讯浏览", "宋体", 14, kNormal, true, nullptr},
    {2010, "横向坐标", "Arial", 12, kNormal, true, nullptr},
    {2011, "纵向坐标", "Arial", 12, kNormal, true, nullptr},
    {2012, "放大倍数", "Arial", 12, kNormal, false, nullptr},
    {2013, "图元顶部标题", "Arial", 12, kNormal, true, nullptr},
    {2014, "图元内文本", "Arial", 12, kNormal, true, nullptr},
    {2015, "浮动小窗口文本", "Arial", 14, kNormal, false, nullptr},
    {2016, "打印标题文本", "宋体", 14, kNormal, true, nullptr},
    {2017, "打印页脚文本", "宋体", 12, kNormal, true, nullptr},
    {2018, "报表动态提示文本", "Arial", 14, kNormal, true, nullptr},
    {2019, "报价代码字体", "system", 16, kBold, true, nullptr},
    {2020, "标题代码字体", "system", 16, kBold, true, nullptr},
    {0, "", "宋体", 16, kBold, false, &CPublicData::m_fontSongBold16},
    {0, "", "宋体", 14, kNormal, false, &CPublicData::m_fontSong14},
    {2021, "TIP提示标题字体", "Arial", 12, kBold, true, nullptr},
    {2022, "TIP提示文本字体", "Arial", 12, kNormal, true, nullptr},
    {2023, "右边小图表格字体", "System", 14, kBold, true, nullptr},
    {2024, "表格大字报价字体", "Courier New", 19, kBold, false, nullptr},
    {2025, "成本分布云文本", "System", 16, kBold, true, nullptr},
    {2026, "港股龙虎榜字体", "System", 16, kBold, true, nullptr},
    {2027, "港股买卖盘字体", "System", 16, kBold, true, nullptr},
};

using OptionRow = CPublicData::OptionRow;
constexpr uint8_t kSwitch = OptionItem::kSwitch;
constexpr uint8_t kParameter = OptionItem::kParameter;
const OptionRow kOptionRows[] = {
    {"分时图, 横坐标", kSwitch, 0x8, "1"},
    {"分时图, 纵坐标", kSwitch, 0x10, "0"},
    {"日线图, 最大最小值加亮显示", kSwitch, 0x1, "0"},
    {"日线图, 横坐标", kSwitch, 0x2, "1"},
    {"日线图, 纵坐标", kSwitch, 0x4, "1"},
    {"日线图, 从右边开始缩放", kSwitch, 0x20, "1"},
    {"日线图, 纵向从底部开始缩放", kSwitch, 0x40, "1"},
    {"分时图, 纵坐标右边显示", kSwitch, 0x800, "0"},
    {"日线图, 曲线任意拖放", kSwitch, 0x1000, ""},
    {"日线图, 不同股票图形叠加", kSwitch, 0x2000, ""},
    {"日线图, 可删除副图", kSwitch, 0x4000, ""},
    {"日线图, 纵向年月日星期显示", kSwitch, 0x8000, ""},
    {"日线图, 当前点需要数据提示", kSwitch, 0x10000, ""},
    {"日线图, 显示除权详细文本", kSwitch, 0x20000, ""},
    {"日线图, 自动除权", kSwitch, 0x40000, ""},
    {"日线图, 向后除权", kSwitch, 0x80000, ""},
    {"日线图, 纵坐标右边显示", kSwitch, 0x100000, "0"},
    {"行情报价, 有行情更新时高亮显示", kSwitch, 0x4000000, "1"},
    {"自动换页时间", kParameter, 26165, "1"},
    {"涨速比较时间", kParameter, 26166, ""},
    {"公告新闻保存", kParameter, 26167, ""},
    {"买入交易费率", kParameter, 26168, ""},
    {"卖出交易费率", kParameter, 26169, ""},
    {"多日线天数", kParameter, 26170, "10"},
    {"主力大单门限", kParameter, 26177, "500"},
    {"登陆获取最快站点", kParameter, 26178, "2"},
    {"预警时间间隔", kParameter, 26171, ""},
    {"多分钟线5分钟数", kParameter, 26172, "120"},
    {"日线资料存储", kParameter, 26173, ""},
    {"分笔成交存储", kParameter, 26174, ""},
    {"默认主图", kParameter, 26186, "K线"},
    {"多图组合", kParameter, 26187, "2*2"},
    {"报价分析表格线", kParameter, 26188, "4,无表格线"},
    {"报表分析表格线", kParameter, 26189, "4,无表格线"},
    {"财务分析系列表格线", kParameter, 26190, "1,横向表格线"},
    {"未完成的收益测试", kParameter, 26191, ""},
    {"多分时组合", kParameter, 26192, "10"},
    {"中价计算方法", kParameter, 26193, ""},
    {"计算条件选股, 交易系统时权息校正", kParameter, 26207, ""},
    {"权息校正时调整成交量成交额", kParameter, 26208, ""},
    {"自动从本地盘读取数据", kParameter, 26209, "1"},
    {"开机自动启动预警", kParameter, 26210, "1"},
    {"关闭系统时候显示提示", kParameter, 26211, "1"},
    {"系统登录连接后自动更新:系统板块/除权数据/财务数据", kParameter, 26212, "1"},
    {"快速隐藏时候显示提示", kParameter, 26213, "1"},
    // (MOD_CONTROL << 16) | VK_F11
    {"快速隐藏热键", kParameter, 26228, "131194"},
    {"窗口风格", kParameter, 26194, "1, 单窗口风格"},
    {"TIP提示文本显示最大行数", kParameter, 26175, "10"},
    {"TIP提示自动激活等待时间", kParameter, 26176, "800"},
    {"状态栏使用Windows标准风格", kParameter, 26214, "0"},
    {"多分时组图中，不使用多图组合", kParameter, 26215, "1"},
};

// Cursor slots and the cursor resources they load.
struct CursorSlot {
    size_t slot;
    UINT resourceId;
};
const CursorSlot kCursorSlotResources[] = {
    {7, kIdcCursorMove}, {8, kIdcCursorSizeWE}, {9, kIdcCursorSizeNS}, {10, kIdcCursorCross},
    {12, kIdcCursorDrag}, {13, kIdcCursorDrag}, {16, kIdcCursorExtra},
};

std::unique_ptr<CFont> CopyFontOf(const FontItem& item)
{
    LOGFONT logFont{};
    if (!item.m_font || !item.m_font->GetLogFont(&logFont))
        return nullptr;
    auto font = std::make_unique<CFont>();
    return font->CreateFontIndirect(&logFont) ? std::move(font) : nullptr;
}

}  // namespace

int CPublicData::InitSettingsSchema()
{
    if (m_schemaBuilt)
        return 0;
    m_schemaBuilt = true;
    GetExpressionMap();
    if (GetSettingsServices().mergeBlockDefinitions)
        GetSettingsServices().mergeBlockDefinitions();
    RegisterColors();
    RegisterFonts();
    RegisterOptions();
    m_strDefaultCode = GetAppProfileStringById(kIdsSystemSection, kIdsDefBigCode, "1A0001");
    LoadCursors();
    m_nKLineParamLimit = kKLineParamLimit;
    DefaultOptionWords& defaults = GetDefaultOptionWords();
    defaults.first |= kDefaultOptions;
    m_dwOptions = defaults.first;
    m_dwOptions2 = defaults.second;
    m_pTipBkColor = GetColorItem(139);
    m_pTipTextColor = GetColorItem(140);
    m_pTipFont = GetFontItem(2018);
    ApplyDataTipStyle();
    return 1;
}

void CPublicData::RegisterColor(ColorItem& item, const ColorRow& row)
{
    const COLORREF colour = row.sysColor == kNoSysColor ? row.colour : GetSysColor(row.sysColor);
    item = ColorItem(row.id, colour, row.name, row.penStyle, row.penWidth);
    if (!row.listed)
        return;
    m_colorItems.push_back(&item);
    m_colorDefaults.push_back(std::make_unique<ColorItem>(item));
}

void CPublicData::RegisterColors()
{
    for (const ColorRow& row : kColorRows) {
        if (row.id >= kFirstIndicatorLineId && row.id <= kLastIndicatorLineId) {
            m_indicatorLineColors.push_back(std::make_unique<ColorItem>());
            RegisterColor(*m_indicatorLineColors.back(), row);
        } else {
            RegisterColor(m_colors[static_cast<size_t>(row.id)], row);
        }
    }
}

void CPublicData::RegisterFont(FontItem& item, const FontRow& row)
{
    item.m_id = row.id;
    item.m_font.reset(CreateFont(row.face, row.size, row.flags));
    item.m_face = row.name;
    if (!row.listed)
        return;
    m_fontItems.push_back(&item);
    m_fontDefaults.push_back(std::make_unique<FontItem>(item.m_id, CopyFontOf(item), item.m_face));
}

void CPublicData::RegisterFonts()
{
    for (const FontRow& row : kFontRows)
        RegisterFont(row.member ? this->*row.member : *FontMember(row.id), row);
}

void CPublicData::RegisterOption(int16_t id, const OptionRow& row)
{
    auto item = std::make_unique<OptionItem>(OptionItem{row.name, id, row.kind, row.value, row.text});
    m_optionMap.emplace(item->m_value, item.get());  // the first item of a value stays
    m_optionDefaults.push_back(std::make_unique<OptionItem>(*item));
    m_optionItems.push_back(std::move(item));
}

void CPublicData::RegisterOptions()
{
    // The parameters start at 4019 (4018 is left unused): stored scheme
    // lines name the parameters by these ids.
    constexpr int16_t kFirstParameterId = 4019;
    int16_t id = kFirstOptionId;
    for (const OptionRow& row : kOptionRows) {
        if (row.kind == kParameter && id < kFirstParameterId)
            id = kFirstParameterId;
        RegisterOption(id++, row);
    }
}

void CPublicData::LoadCursors()
{
    m_hCursors[0] = KxLoadStandardCursor(IDC_ARROW);
    for (const CursorSlot& entry : kCursorSlotResources)
        m_hCursors[entry.slot] = KxLoadCursorResource(entry.resourceId);
}

void CPublicData::ApplyDataTipStyle()
{
    const auto setStyle = GetSettingsServices().setDataTipStyle;
    if (!setStyle)
        return;
    FontItem* text = GetFontItem(2022);
    FontItem* title = GetFontItem(2021);
    setStyle(text ? text->m_font.get() : nullptr, title ? title->m_font.get() : nullptr, &m_colors[123].m_color,
             &m_colors[124].m_color, &m_colors[121].m_color, &m_colors[122].m_color);
}

SettingsServices& GetSettingsServices()
{
    static SettingsServices services;
    return services;
}
