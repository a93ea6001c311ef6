/*
 * Lays out as constant data which field ids each group holds, the text each id carries and the
 * properties that depart from the defaults. Row arrays are gathered into runs and runs into group
 * specs, so a row added to an existing array reaches both the group specs and the string rows with
 * no further edit. The property table is tied to the rows by id alone, so an id that changes must
 * be changed in both places. The accessors hand out spans over static objects; the string rows are
 * collected from the group specs on the first call, while the other tables need no setup.
 */
#include "ReportFieldTables.h"

#include <vector>

namespace {

// Row order is build order, not id order: 10058 stands second, ahead of 10048. 10076 and 10077
// carry a null text, so they belong to the group but are left out of ReportFieldStringRows.
constexpr ReportFieldRow kQuoteRows[] = {
    {10047, "名称"}, {10058, "代码"}, {10048, "开盘"}, {10049, "现价"},
    {10050, "涨跌"}, {10051, "总手"}, {10052, "现手"}, {10053, "最高"},
    {10054, "最低"}, {10055, "买入"}, {10056, "卖出"}, {10057, "涨幅%"},
    {10059, "昨收"}, {10060, "量比"}, {10061, "委买价"}, {10062, "委买量"},
    {10063, "委卖价"}, {10064, "委卖量"}, {10065, "内盘"}, {10066, "外盘"},
    {10067, "金额"}, {10068, "涨速"}, {10069, "均价"}, {10070, "振幅"},
    {10071, "委比"}, {10072, "委差"}, {10073, "序"}, {10074, "指标排序数据项"},
    {10075, "雷"}, {10076, nullptr}, {10077, nullptr},
};

// Texts repeat within the group (11000, 11020 and 11040 share one), so the id is the key and a
// text cannot identify a field.
constexpr ReportFieldRow kDetailRows[] = {
    {11000, "时间"}, {11001, "成交价"}, {11002, "涨跌值"}, {11003, "买入价"},
    {11004, "卖出价"}, {11005, "现手"}, {11006, "实际笔数"}, {11007, "总持"},
    {11008, "开平仓"}, {11020, "时间"}, {11021, "涨跌"}, {11022, "开盘"},
    {11023, "最高"}, {11024, "最低"}, {11025, "收盘"}, {11026, "成交量"},
    {11027, "5价"}, {11028, "5量"}, {11040, "时间"}, {11041, "指数"},
    {11042, "涨跌值"}, {11043, "涨跌幅"}, {11044, "上涨家数"}, {11045, "下跌家数"},
    {11046, "累计成交值"}, {11047, "成交值"}, {11048, "累计成交量"}, {11049, "成交量"},
    {11050, "平盘家数"}, {11082, "成交"}, {11083, "卖买1"}, {11084, "卖买2"},
    {11085, "卖买3"}, {11086, "卖买4"}, {11087, "卖买5"}, {11066, "成交价"},
    {11067, "分手"}, {11069, "分手比%"}, {11068, "内 盘"}, {11070, "外 盘"},
};

// These texts still go out through ReportFieldStringRows, which does not look at the put flag of a
// run.
constexpr ReportFieldRow kDetailPutRows[] = {
    {11081, "数据"}, {11080, "字段"},
};

// The put flag covers a whole run, so the rows that follow the put pair need an array of their own
// to keep their place in the build order.
constexpr ReportFieldRow kDetailTailRows[] = {
    {11090, "日期"}, {11091, "送股"}, {11092, "配股"}, {11093, "配价"},
    {11094, "红利"},
};

constexpr ReportFieldRow kExtRows[] = {
    {10102, "买一价"}, {10103, "买一量"}, {10104, "买二价"}, {10105, "买二量"},
    {10106, "买三价"}, {10107, "买三量"}, {10108, "买四价"}, {10109, "买四量"},
    {10110, "买五价"}, {10111, "买五量"}, {10112, "卖一价"}, {10113, "卖一量"},
    {10114, "卖二价"}, {10115, "卖二量"}, {10116, "卖三价"}, {10117, "卖三量"},
    {10118, "卖四价"}, {10119, "卖四量"}, {10120, "卖五价"}, {10121, "卖五量"},
    {10122, "换手率"}, {10123, "5日均量"}, {10124, "市盈率"}, {10125, "成交方向"},
    {10126, nullptr}, {10127, nullptr}, {10128, "买入箭头"}, {10129, "黄色块"},
    {10130, "卖出箭头"}, {10131, "绿色块"}, {10132, "散户&增"}, {10133, "游资&增"},
    {10134, "机构&增"}, {10135, "散户&减"}, {10136, "游资&减"}, {10137, "机构&减"},
    {10138, "主力增仓比"}, {10139, "机构增仓比"}, {10140, "游资增仓比"}, {10141, "主力增仓比&3"},
    {10142, "机构增仓比&3"}, {10143, "游资增仓比&3"}, {10144, "主力增仓比&5"}, {10145, "机构增仓比&5"},
    {10146, "游资增仓比&5"},
};

constexpr ReportFieldRow kCapitalRows[] = {
    {11151, "总股本(万)"}, {11152, "国家股"}, {11153, "发起人法人股"}, {11154, "法人股"},
    {11155, "B股"}, {11156, "H股"}, {11157, "流通A股"}, {11158, "职工股"},
    {11159, "A2转配股"},
};

constexpr ReportFieldRow kFinanceRows[] = {
    {11172, "总资产(千)"}, {11173, "流动资产"}, {11174, "固定资产"}, {11175, "无形资产"},
    {11176, "长期投资"}, {11177, "流动负债"}, {11178, "长期负债"}, {11179, "资本公积金"},
    {11180, "每股公积金(元)"}, {11181, "股东权益"}, {11182, "主营收入"}, {11183, "主营利润"},
    {11184, "其他利润"}, {11185, "营业利润"}, {11186, "投资收益"}, {11187, "补贴收入"},
    {11188, "营业外收支"}, {11189, "上年损益调整"}, {11190, "利润总额"}, {11191, "税后利润"},
    {11192, "净利润"}, {11193, "未分配利润"}, {11194, "每股未分配(元)"}, {11195, "每股收益(元)"},
    {11196, "每股净资产(元)"}, {11197, "调整每股净资(元)"}, {11198, "股东权益比"}, {11199, "净资收益率%"},
};

constexpr ReportFieldRow kFuturesRows[] = {
    {10152, "商品代码"}, {10153, "商品名称"}, {10154, "开盘"}, {10155, "昨收盘"},
    {10156, "最高"}, {10157, "最低"}, {10158, "买价"}, {10159, "卖价"},
    {10160, "买量"}, {10161, "卖量"}, {10170, "最新价"}, {10171, "成交量"},
    {10172, "持仓量"}, {10173, "结算价"}, {10174, "市场"}, {10175, "现量"},
    {10176, "总持仓"}, {10177, "涨跌"}, {10178, "涨幅%"}, {10179, "现结算"},
    {10180, "昨结算"}, {10181, "IO差"}, {10182, "持仓差"}, {10183, "现开仓"},
    {10184, "现平仓"}, {10185, "前结价"}, {10186, "史最高"}, {10187, "史最低"},
    {10188, "涨停板"}, {10189, "跌停板"}, {10190, "涨跌值2"}, {10191, "涨跌幅2"},
};

constexpr ReportFieldRow kInfoRows[] = {
    {11726, "读写标记"}, {11727, "新闻保护"}, {11728, "新闻板块/栏目"}, {11729, "新闻标题"},
    {11730, "接收时间"}, {11731, "作者"}, {11732, "附件"}, {11733, "信息提供者"},
    {11734, "创建时间"}, {11735, "重要性"}, {11736, "发送时间"}, {11737, "下载状态"},
    {11738, "已读"}, {11739, "收件人"}, {11740, "大小"}, {11741, "到期时间"},
    {11742, "敏感度"}, {11743, "抄送"}, {11744, "联系人字段"}, {11745, "类别"},
    {11746, "需要回执"}, {11747, "Mail内部版本"}, {11748, "发件人"},
};

// The first 42 rows are three blocks of 14 in the same item order, so an item's counterpart in the
// next block is its id plus 14: latest price is 11225, 11239 and 11253.
constexpr ReportFieldRow kLinkedRows[] = {
    {11223, "A股代码"}, {11224, "A股名称"}, {11225, "A股最新价"}, {11226, "A股成交量"},
    {11227, "A股流通盘"}, {11228, "A股流通盘比例"}, {11229, "A股涨幅"}, {11230, "A股5日涨幅"},
    {11231, "A股10涨幅"}, {11232, "A股20涨幅"}, {11233, "A股60涨幅"}, {11234, "A股市盈率"},
    {11235, "A股换手率"}, {11236, "A股流通盘市值"}, {11237, "B股代码"}, {11238, "B股名称"},
    {11239, "B股最新价"}, {11240, "B股成交量"}, {11241, "B股流通盘"}, {11242, "B股流通盘比例"},
    {11243, "B股涨幅"}, {11244, "B股5日涨幅"}, {11245, "B股10涨幅"}, {11246, "B股20涨幅"},
    {11247, "B股60涨幅"}, {11248, "B股市盈率"}, {11249, "B股换手率"}, {11250, "B股流通盘市值"},
    {11251, "H股代码"}, {11252, "H股名称"}, {11253, "H股最新价"}, {11254, "H股成交量"},
    {11255, "H股流通盘"}, {11256, "H股流通盘比例"}, {11257, "H股涨幅"}, {11258, "H股5日涨幅"},
    {11259, "H股10涨幅"}, {11260, "H股20涨幅"}, {11261, "H股60涨幅"}, {11262, "H股市盈率"},
    {11263, "H股换手率"}, {11264, "H股流通盘市值"}, {11265, "A股/B股价格"}, {11266, "A股/H股价格"},
    {11267, "总股本"}, {11268, "每股收益"}, {11269, "每股净资产"}, {11270, "净资产收益率%"},
    {11271, "删除..."},
};

using Group = ReportFieldGroup;

// With put left at its default of false, these rows take the AddField path, with its name lookup
// and override.
constexpr ReportFieldRun kQuoteRuns[] = {{kQuoteRows}};
// 11081 and 11080 are put as they stand: their names stay the decimal id.
constexpr ReportFieldRun kDetailRuns[] = {{kDetailRows}, {kDetailPutRows, true}, {kDetailTailRows}};
constexpr ReportFieldRun kExtRuns[] = {{kExtRows}};
constexpr ReportFieldRun kCapitalRuns[] = {{kCapitalRows}};
constexpr ReportFieldRun kFinanceRuns[] = {{kFinanceRows}};
constexpr ReportFieldRun kFuturesRuns[] = {{kFuturesRows}};
constexpr ReportFieldRun kInfoRuns[] = {{kInfoRows}};
constexpr ReportFieldRun kLinkedRuns[] = {{kLinkedRows}};

// The last two groups have no runs. The user-defined one gets its ids from the inclusive loop
// range instead, 11324 to 11523, which makes 200 fields without names; the internal one has
// neither rows nor a loop range, so this table gives it no fields. For the other groups loopFirst
// and loopLast stay 0, which means no loop.
constexpr ReportFieldGroupSpec kGroupSpecs[] = {
    {"股票行情字段", 100, Group::kOrdinary, Group::kReadOverrides, kQuoteRuns},
    {"明细表", 150, Group::kOrdinary, Group::kReadOverrides, kDetailRuns},
    {"股票扩展行情", 50, Group::kOrdinary, Group::kReadOverrides, kExtRuns},
    {"股本数据", 20, Group::kOrdinary, Group::kReadOverrides, kCapitalRuns},
    {"财务数据", 50, Group::kOrdinary, Group::kReadOverrides, kFinanceRuns},
    {"期货行情", 50, Group::kOrdinary, Group::kReadOverrides, kFuturesRuns},
    {"资讯/EMAIL字段", 30, Group::kInformation, Group::kReadOverrides, kInfoRuns},
    {"联动分析", 100, Group::kOrdinary, Group::kReadOverrides, kLinkedRuns},
    {"自定义", 200, Group::kUserDefined, Group::kReadOverrides, {}, 11324, 11523},
    {"内部使用", 200, Group::kInternal, Group::kReadOverrides | Group::kKeepNames, {}},
};

// Ranges include both ends and do not overlap, so one entry holds everything that is special about
// an id. Members not named keep their defaults, and -1 differs from an explicit 0: 11068 sets
// columnFormat to 0, while 11082 to 11087 leave it at -1, to be derived later. The last entry
// spans exactly the loop range of the user-defined group, so the two must change together.
constexpr ReportFieldProperties kTellingProperties[] = {
    {.first = 10047, .last = 10047, .cellFormat = 39},
    {.first = 10058, .last = 10058, .cellFormat = 39},
    {.first = 10073, .last = 10073, .cellFormat = 38},
    {.first = 10075, .last = 10075, .colorItem = 2},
    {.first = 10077, .last = 10077, .colorItem = 2},
    {.first = 11082, .last = 11087, .width = 9},
    {.first = 11066, .last = 11067, .cellFormat = 38, .columnFormat = 2, .width = 9},
    {.first = 11069, .last = 11069, .cellFormat = 38, .columnFormat = 2, .width = 11},
    {.first = 11068, .last = 11068, .cellFormat = 39, .columnFormat = 0, .width = 25},
    {.first = 11070, .last = 11070, .cellFormat = 39, .columnFormat = 2, .width = 25},
    {.first = 11081, .last = 11081, .cellStyle = 38},
    {.first = 11080, .last = 11080, .cellFormat = 36},
    {.first = 10128, .last = 10146, .cellFormat = 39},
    {.first = 11324, .last = 11523, .columnStyle = 373, .columnFormat = 38},
};

}  // namespace

std::span<const ReportFieldGroupSpec> ReportFieldGroupSpecs() { return kGroupSpecs; }

std::span<const ReportFieldProperties> ReportFieldTellingProperties() { return kTellingProperties; }

// Flattens group, run and row in table order and drops rows with a null text. Ids made by a loop
// range have no rows and do not appear.
std::span<const ReportFieldRow> ReportFieldStringRows()
{
    // Built once, on the first call, and constant afterwards. The vector must stay static because
    // the returned span points into its storage; an ordinary local would leave the caller with a
    // dangling span.
    static const std::vector<ReportFieldRow> rows = [] {
        std::vector<ReportFieldRow> all;
        for (const ReportFieldGroupSpec& group : kGroupSpecs)
            for (const ReportFieldRun& run : group.runs)
                for (const ReportFieldRow& row : run.rows)
                    if (row.text)
                        all.push_back(row);
        return all;
    }();
    return rows;
}
