// The built-in function table as the library binds it, and the calling
// convention every handler follows.
#include "BuiltinTestSupport.h"

#include <FunExpresion.h>

#include <set>

namespace {
// Pins the built-in function table from three sides: the names and their order, the handler bound
// to each name, and what handlers leave behind after a calculation. kGoldenNames is the full list
// in registration order, and kBoundNames the subset for which FindBuiltinHandler must give a
// handler. HandlerOf reads the handler from the table itself, so the tests can compare the table
// with the library lookup. A function added to the table therefore needs a golden entry at its
// position, and one in kBoundNames too if the library supplies its handler.
class BuiltinTableTest : public BuiltinTest {
protected:
    BuiltinHandler HandlerOf(const char* name)
    {
        // A null pointer or a value of another kind ends as nullptr here. Two such names would
        // compare equal, so tests that compare handlers also check for nullptr.
        auto* function = dynamic_cast<CFunExpresion*>(m_functions->Lookup(name));
        return function ? function->GetHandler() : nullptr;
    }
};

// The position counts, not only the name: entry i is compared with the function registered as
// number i. Aliases have entries of their own, so AMOUNT is at index 2 and 成交额 at index 3. A
// function registered in the middle must be inserted at the same place here.
const char* const kGoldenNames[] = {
    "NETVALUE", "ADVANCE", "AMOUNT", "成交额", "ASKPRICE", "ASKVOL", "BIDPRICE", "BIDVOL", "BUYVOL", "CLOSE", "C",
    "收盘价", "DECLINE", "EXTDATA", "HIGH", "H", "最高价", "ISBUYORDER", "LOW", "L", "最低价", "OPEN", "O", "开盘价",
    "SELLVOL", "VOL", "V", "成交量", "DATE", "DAY", "HOUR", "MINUTE", "MONTH", "TIME", "WEEKDAY", "YEAR",
    "CURRENTDATE", "BACKSET", "BARSCOUNT", "BARSLAST", "BARSSINCE", "COUNT", "DMA", "EMA", "HHV", "HHVBARS",
    "LLV", "LLVBARS", "MA", "REF", "SMA", "SUM", "SUMBARS", "TMA", "WMA", "ANY", "ALL", "EXIST", "EVERY",
    "CONST", "LONGCROSS", "WEEKA", "WEEKT", "IF", "ISDOWN", "ISEQUAL", "ISUP", "IFX", "BETWEEN", "RANGE",
    "ISLASTBAR", "ABS", "CROSS", "MAX", "MIN", "MOD", "NOT", "REVERSE", "SGN", "INTPART", "ROUND", "ACOS",
    "ASIN", "ATAN", "COS", "EXP", "LN", "LOG", "POW", "SIN", "SQRT", "TAN", "TG", "CTG", "ATG", "AVEDEV",
    "DEVSQ", "FORCAST", "SLOPE", "STD", "STDP", "VAR", "VARP", "BARPOS", "DATATYPE", "COST", "PEAK",
    "PEAKBARS", "SAR", "SARTURN", "TROUGH", "TROUGHBARS", "WINNER", "ZIG", "INDEXA", "INDEXADV", "INDEXC",
    "INDEXDEC", "INDEXH", "INDEXL", "INDEXO", "INDEXV", "CAPITAL", "VOLUNIT", "DYNAINFO", "FINANCE", "PROFFIN",
    "PROFFINON", "STROUT", "DATETOSTR", "BLOCKCALC", "NUMTOSTR", "SYSPARAM", "STICK", "COLORSTICK", "VOLSTICK",
    "LINESTICK", "CROSSDOT", "CIRCLEDOT", "POINTDOT", "DRAW3D", "LINEDRAW3D", "DRAWCYLINDER", "DRAWJIANBIAN",
    "DRAWYUANZHU", "NOTDRAWLINE", "NOTDRAWTEXT", "NOTDRAWLINETEXT", "NOTDRAW", "NOTTABLE", "NOTMAXMIN",
    "COLORRED", "COLORGREEN", "COLORBLUE", "COLORBLACK", "COLORWHITE", "COLORGRAY", "COLORYELLOW", "COLORCYAN",
    "COLORMAGENTA", "COLORBROWN", "RGB", "SOLID", "DASH", "DOT", "DASHDOT", "DASHDOTDOT", "DRAWLINE",
    "POLYLINE", "STICKLINE", "PARTLINE", "DRAWBAND", "VERTLINE", "HORILINE", "DRAWTEXT", "DRAWTEXTREL",
    "DRAWTEXTABS", "SETWEBURL", "DRAWICON", "FILTER", "DRAWNUMBER", "FILLRGN", "DRAWGBK", "PLAYSOUND",
    "DRAWTEXTEX", "QIANGDU", "ZHANGDIEFUDU", "HUANSHOULV", "LIANGBIFUDU", "ZHENGDANGFUDU",
    "BETWEENSHICHANGBILI", "BETWEENOPEN", "BETWEENCLOSE", "BETWEENHIGH", "BETWEENLOW", "BETWEENVOL",
    "BETWEENAMOUNT", "CENTERPRICE", "BETWEENBEGINDATE", "BETWEENENDDATE", "BK_ZHANGDIEFUDU",
    "BK_Q_ZHANGDIEFUDU", "BK_VOL", "BK_AMOUNT", "BK_DEAL", "BK_HUANSHOULV", "BK_SHIYING", "BK_LINGZHANG",
    "BK_LINGDIE", "BK_NUM", "BUYSELL", "DLLINPUT", "DRAWSL", "REFX", "CM", "ANGLELINE", "PKLINE", "TVSWA",
    "TVSWB", "TVSWC", "TVSWD", "TVSWE", "TVSWF", "TVSWG", "TVSWH", "TVSWI", "TVSWJ", "TVSWK", "TVSWL", "TVSWM",
    "TVSWN", "TVSWO", "TVSWP", "TVSWQ", "TVSWR", "TVSWS", "TVSWT", "TVSWU", "TVSWV", "TVSWW", "TVSWX", "TVSWY",
    "TVSWZ", "TVSWAA", "TVSWAB", "TVSWAC", "TVSWAD", "TVSWAE", "TVSWAF", "TVSWAG", "TVSWAH", "TVSWAI",
    "TVSWAJ", "TVSWAK", "TVSWAL", "TVSWAM", "TVSWAN", "TVSWAO", "TVSWAP", "TVSWAQ", "TVSWAR", "TVSWAS",
    "TVSWAT", "TVSWAU", "TVSWAV", "TVSWAW", "TVSWAX", "TVSWAY", "TVSWAZ",
};
// Has to change together with the list, so a name lost or added by accident stops the build. It
// checks the length only, not the names.
static_assert(std::size(kGoldenNames) == 269);

// Compares the whole registration order, so a swap of two functions fails even when the set of
// names is unchanged.
TEST_F(BuiltinTableTest, RegistrationOrderMatchesTheGoldenList)
{
    const std::vector<CValue*>& order = *m_functions->GetOrder();
    // ASSERT rather than EXPECT, because the loop below runs to the size of the table and would
    // read past the end of kGoldenNames if the table were longer.
    ASSERT_EQ(order.size(), std::size(kGoldenNames));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(dynamic_cast<CFunExpresion*>(order[i])->GetName(), kGoldenNames[i]) << i;
}

// Names in one group must have the very same handler pointer, not just handlers with equal
// results.
TEST_F(BuiltinTableTest, AliasesAndPairsShareTheirHandler)
{
    const std::vector<std::vector<const char*>> groups = {
        {"C", "CLOSE", "收盘价"}, {"O", "OPEN", "开盘价"}, {"H", "HIGH", "最高价"}, {"L", "LOW", "最低价"},
        {"V", "VOL", "成交量"},   {"AMOUNT", "成交额"},     {"ANY", "EXIST"},         {"ALL", "EVERY"},
        {"COLORBLACK", "SOLID"},
    };
    // The first name of a group is compared with itself, which proves nothing; for it the check
    // against nullptr is the one that counts.
    for (const auto& group : groups)
        for (const char* name : group) {
            EXPECT_NE(HandlerOf(name), nullptr) << name;
            EXPECT_EQ(HandlerOf(name), HandlerOf(group.front())) << name;
        }
    // Without this line a table that gave one handler to every name would pass the loop above.
    EXPECT_NE(HandlerOf("CLOSE"), HandlerOf("OPEN"));
    // ADVANCE and CM stand for the names outside kBoundNames, which keep one of the engine's
    // shared handlers.
    EXPECT_EQ(HandlerOf("ADVANCE"), &UnimplementedFunctionHandler);
    EXPECT_EQ(HandlerOf("CM"), &SeriesStubHandler);
}

// The functions whose handlers the library computes; every other name keeps
// the engine's shared handlers.
const std::set<std::string> kBoundNames = {
    "OPEN", "O", "开盘价", "HIGH", "H", "最高价", "LOW", "L", "最低价", "CLOSE", "C", "收盘价", "VOL", "V",
    "成交量", "AMOUNT", "成交额", "NETVALUE", "CURRENTDATE", "DATE", "DAY", "HOUR", "MINUTE", "MONTH", "TIME",
    "WEEKDAY", "YEAR", "MA", "EMA", "SMA", "DMA", "WMA", "TMA", "REF", "REFX", "HHV", "LLV", "HHVBARS",
    "LLVBARS", "SUM", "COUNT", "SUMBARS", "BACKSET", "CONST", "BARSCOUNT", "BARSLAST", "BARSSINCE", "WEEKA",
    "WEEKT", "IF", "IFX", "ISUP", "ISDOWN", "ISEQUAL", "ALL", "EVERY", "ANY", "EXIST", "FILTER", "LONGCROSS",
    "BETWEEN", "RANGE", "ISLASTBAR", "QIANGDU", "LIANGBIFUDU", "BETWEENOPEN", "BETWEENCLOSE", "BETWEENHIGH",
    "BETWEENLOW", "BETWEENVOL", "BETWEENAMOUNT", "BETWEENBEGINDATE", "BETWEENENDDATE", "CENTERPRICE",
    "INTPART", "ROUND", "SYSPARAM", "PROFFIN", "BUYSELL", "ABS", "MAX", "MIN", "MOD", "NOT", "REVERSE", "SGN",
    "LN", "LOG", "AVEDEV", "DEVSQ", "STD", "STDP", "VAR", "VARP", "FORCAST", "SLOPE", "CROSS", "BARPOS",
    "DATATYPE", "ASKPRICE", "ASKVOL", "BIDPRICE", "BIDVOL", "BUYVOL", "SELLVOL", "STICK", "COLORSTICK",
    "VOLSTICK", "LINESTICK", "CROSSDOT", "CIRCLEDOT", "POINTDOT", "DRAW3D", "LINEDRAW3D", "DRAWCYLINDER",
    "DRAWJIANBIAN", "DRAWYUANZHU", "NOTDRAWLINE", "NOTDRAWTEXT", "NOTDRAWLINETEXT", "NOTDRAW", "NOTTABLE",
    "NOTMAXMIN", "COLORRED", "COLORGREEN", "COLORBLUE", "COLORBLACK", "COLORWHITE", "COLORGRAY", "COLORYELLOW",
    "COLORCYAN", "COLORMAGENTA", "COLORBROWN", "RGB", "SOLID", "DASH", "DOT", "DASHDOT", "DASHDOTDOT",
    "TVSWA", "TVSWB", "TVSWC", "TVSWD", "TVSWE", "TVSWF", "TVSWG", "TVSWH", "TVSWI", "TVSWJ", "TVSWK", "TVSWL",
    "TVSWM", "TVSWN", "TVSWO", "TVSWP", "TVSWQ", "TVSWR", "TVSWS", "TVSWT", "TVSWU", "TVSWV", "TVSWW", "TVSWX",
    "TVSWY", "TVSWZ", "TVSWAA", "TVSWAB", "TVSWAC", "TVSWAD", "TVSWAE", "TVSWAF", "TVSWAG", "TVSWAH", "TVSWAI",
    "TVSWAJ", "TVSWAK", "TVSWAL", "TVSWAM", "TVSWAN", "TVSWAO", "TVSWAP", "TVSWAQ", "TVSWAR", "TVSWAS", "TVSWAT",
    "TVSWAU", "TVSWAV", "TVSWAW", "TVSWAX", "TVSWAY", "TVSWAZ", "WINNER", "ZIG", "PEAK", "PEAKBARS", "TROUGH",
    "TROUGHBARS", "DRAWICON", "DRAWTEXT", "DRAWNUMBER", "POLYLINE", "DRAWLINE", "HORILINE", "PARTLINE",
    "VERTLINE", "STICKLINE", "FILLRGN", "DRAWBAND", "DRAWGBK", "DRAWTEXTABS", "DRAWTEXTREL", "DRAWTEXTEX",
    "SETWEBURL", "STROUT", "NUMTOSTR", "DATETOSTR", "POW", "PLAYSOUND", "CAPITAL", "FINANCE", "PROFFINON", "BLOCKCALC",
    "DYNAINFO", "INDEXO", "INDEXH", "INDEXL", "INDEXC", "INDEXV", "INDEXA", "ZHANGDIEFUDU", "ZHENGDANGFUDU",
    "HUANSHOULV", "BETWEENSHICHANGBILI", "BK_VOL", "BK_AMOUNT", "BK_DEAL", "BK_HUANSHOULV", "BK_SHIYING",
    "BK_ZHANGDIEFUDU", "BK_Q_ZHANGDIEFUDU", "BK_NUM", "BK_LINGZHANG", "BK_LINGDIE",
};

// Fails in both directions: for a handler whose name is not in kBoundNames, and for a name listed
// there that has no handler. The walk goes over the golden names, so an entry in kBoundNames takes
// effect only when it is spelled as it is there.
TEST_F(BuiltinTableTest, TheLibraryBindsExactlyItsFamilies)
{
    for (const char* name : kGoldenNames) {
        const bool bound = kBoundNames.count(name) > 0;
        EXPECT_EQ(FindBuiltinHandler(name) != nullptr, bound) << name;
        if (bound) {
            // The two sides come by different routes, the table and the library's own lookup. This
            // catches a handler that exists but was not put into the table. Unbound names skip the
            // check, since their lookup gives nullptr while the table may hold a shared handler.
            EXPECT_EQ(HandlerOf(name), FindBuiltinHandler(name)) << name;
        }
    }
    // An unknown name must give nullptr, which is also the answer for a known name that is not
    // bound.
    EXPECT_EQ(FindBuiltinHandler("NOSUCH"), nullptr);
}

// Compile gives 0 on success and a positive number on failure. The same formula object is used for
// both calls, so a failed compile must not spoil the next one.
TEST_F(BuiltinTableTest, ArgumentCountsAreCheckedByTheCompiler)
{
    CExpression formula;
    EXPECT_GT(formula.Compile("MA(C)"), 0);
    // ASSERT, because front() on an empty container is undefined.
    ASSERT_FALSE(CompileErrorCodes().empty());
    EXPECT_EQ(CompileErrorCodes().front(), -1012);
    // CompileErrorCodes takes no formula, so the codes are read first and then released before the
    // second Compile.
    FreeCompileErrors();
    EXPECT_EQ(formula.Compile("PROFFIN(1,2,3)"), 0);  // at least two
}

// Each case ends without a series but for a different reason: a handler that answers 0, arguments
// that are plain numbers, no data source, and a data source without bars.
TEST_F(BuiltinTableTest, ResultsFollowTheHandlerConvention)
{
    auto bars = Closes({1, 2, 3});
    // The zero handler gives 0, not the invalid value.
    EXPECT_EQ(Evaluate("ADVANCE", bars.get()).number, 0);
    // A constant argument arrives as a number: MA of two numbers has no series.
    EXPECT_EQ(Evaluate("MA(3,5)", bars.get()).number, kInvalid);
    // The number alone does not tell a single value from a series, so the flag is checked as well.
    EXPECT_FALSE(Evaluate("MA(3,5)", bars.get()).isSeries);
    // No data source, or one without bars: the invalid value.
    EXPECT_EQ(Evaluate("MA(C,2)", nullptr).number, kInvalid);
    // The data source exists but has no close series, which differs from the null pointer passed
    // above.
    auto empty = MakeBars({});
    EXPECT_EQ(Evaluate("SUM(C,2)", empty.get()).number, kInvalid);
}

// Starts a calculation with a result that still points into the data source's own close series,
// and checks that SUM puts its values elsewhere.
TEST_F(BuiltinTableTest, AResultNeverWritesIntoALentSeries)
{
    auto bars = Closes({1, 2, 3});
    CExpression* line = Compiled("SUM(C,2)");
    // The parameter block is set up by hand instead of through Evaluate, because the test must
    // prepare the borrowed result beforehand and look at the pointer and flag afterwards.
    CalcParam param(0u);
    param.pDataSource = bars.get();
    param.BorrowResult(bars->GetSeries(kSeriesClose), 3);  // left from an earlier step
    line->Calc(line->GetRoot(), &param);
    // Writing the sums in place would damage the input of later formulas over the same bars: bar 1
    // would turn from 2 into 1 + 2 = 3.
    EXPECT_EQ(bars->GetSeries(kSeriesClose)[0].value, 1);
    EXPECT_NE(param.pResult, bars->GetSeries(kSeriesClose));
    // The flag must go together with the pointer, since the result is no longer a lent one.
    EXPECT_FALSE(param.TestFlag(CalcParam::kBorrowedResult));
}
}  // namespace
