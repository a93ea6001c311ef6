#include "BuiltinTable.h"

#include "BuiltinHandlers.h"
#include "SeriesValue.h"
#include "ExpressionMap.h"

namespace {
constexpr uint16_t X = 65535;  // the id of the names without a category

struct BuiltinEntry {
    const char* name;
    uint16_t id;
    int16_t paramCount;
    BuiltinHandler handler;
};

// Z: the shared zero handler for good; S: the shared series-marker handler;
// P: handlers of the built-in function families, bound to the zero handler
// until those families land.
BuiltinHandler const Z = &UnimplementedFunctionHandler;
BuiltinHandler const S = &SeriesStubHandler;
BuiltinHandler const P = &UnimplementedFunctionHandler;

const BuiltinEntry kEntries[] = {
    {"NETVALUE", 219, 0, &NetValueHandler}, {"ADVANCE", 203, 0, Z}, {"AMOUNT", 204, 0, &AmountHandler},
    {"成交额", 204, 0, &AmountHandler}, {"ASKPRICE", 205, 1, P}, {"ASKVOL", 206, 1, P}, {"BIDPRICE", 207, 1, P},
    {"BIDVOL", 208, 1, P}, {"BUYVOL", 209, 0, P}, {"CLOSE", 210, 0, &CloseHandler}, {"C", 210, 0, &CloseHandler},
    {"收盘价", 210, 0, &CloseHandler}, {"DECLINE", 211, 0, Z}, {"EXTDATA", 212, 1, Z},
    {"HIGH", 213, 0, &HighHandler}, {"H", 213, 0, &HighHandler}, {"最高价", 213, 0, &HighHandler},
    {"ISBUYORDER", 214, 0, Z}, {"LOW", 215, 0, &LowHandler}, {"L", 215, 0, &LowHandler},
    {"最低价", 215, 0, &LowHandler}, {"OPEN", 216, 0, &OpenHandler}, {"O", 216, 0, &OpenHandler},
    {"开盘价", 216, 0, &OpenHandler}, {"SELLVOL", 217, 0, P}, {"VOL", 218, 0, &VolumeHandler},
    {"V", 218, 0, &VolumeHandler}, {"成交量", 218, 0, &VolumeHandler}, {"DATE", 224, 0, &DateHandler},
    {"DAY", 225, 0, &DayHandler}, {"HOUR", 226, 0, &HourHandler}, {"MINUTE", 227, 0, &MinuteHandler},
    {"MONTH", 228, 0, &MonthHandler}, {"TIME", 229, 0, &TimeHandler}, {"WEEKDAY", 230, 0, &WeekdayHandler},
    {"YEAR", 231, 0, &YearHandler}, {"CURRENTDATE", 232, 0, &CurrentDateHandler}, {"BACKSET", 235, 2, P},
    {"BARSCOUNT", 236, 1, P}, {"BARSLAST", 237, 1, P}, {"BARSSINCE", 238, 1, P}, {"COUNT", 239, 2, P},
    {"DMA", 240, 2, P}, {"EMA", 241, 2, P}, {"HHV", 242, 2, P},
    {"HHVBARS", 243, 2, P}, {"LLV", 244, 2, P}, {"LLVBARS", 245, 2, P}, {"MA", 246, 2, &MovingAverageHandler},
    {"REF", 247, 2, P}, {"SMA", 248, 3, P}, {"SUM", 249, 2, P}, {"SUMBARS", 250, 2, P}, {"TMA", 253, 3, P},
    {"WMA", 254, 2, P}, {"ANY", 255, 2, P}, {"ALL", 256, 2, P}, {"EXIST", 273, 2, P}, {"EVERY", 274, 2, P},
    {"CONST", 257, 1, P}, {"LONGCROSS", 272, 3, P}, {"WEEKA", 251, 1, P}, {"WEEKT", 252, 1, P},
    {"IF", 266, 3, P}, {"ISDOWN", 267, 0, P}, {"ISEQUAL", 268, 0, P}, {"ISUP", 269, 0, P}, {"IFX", 270, 3, P},
    {"BETWEEN", 275, 3, P}, {"RANGE", 276, 3, P}, {"ISLASTBAR", 277, 0, P}, {"ABS", 282, 1, P},
    {"CROSS", 271, 2, P}, {"MAX", 283, 2, P}, {"MIN", 284, 2, P}, {"MOD", 285, 2, P}, {"NOT", 286, 1, P},
    {"REVERSE", 287, 1, P}, {"SGN", 288, 1, P}, {"INTPART", 289, 1, P}, {"ROUND", 290, 1, P},
    {"ACOS", 298, 1, Z}, {"ASIN", 299, 1, Z}, {"ATAN", 300, 1, Z}, {"COS", 301, 1, Z}, {"EXP", 302, 1, Z},
    {"LN", 303, 1, P}, {"LOG", 304, 1, P}, {"POW", 305, 2, P}, {"SIN", 306, 1, Z},
    {"SQRT", 307, 1, Z}, {"TAN", 308, 1, Z}, {"TG", 310, 1, Z}, {"CTG", 309, 1, Z}, {"ATG", 311, 1, Z},
    {"AVEDEV", 314, 2, P}, {"DEVSQ", 315, 2, P}, {"FORCAST", 316, 2, P}, {"SLOPE", 317, 2, P},
    {"STD", 318, 2, P}, {"STDP", 319, 2, P}, {"VAR", 320, 2, P}, {"VARP", 321, 2, P}, {"BARPOS", 322, 0, P},
    {"DATATYPE", 323, 0, P}, {"COST", 327, 1, Z}, {"PEAK", 328, 3, P}, {"PEAKBARS", 329, 3, P},
    {"SAR", 330, 3, Z}, {"SARTURN", 331, 3, Z}, {"TROUGH", 332, 3, P}, {"TROUGHBARS", 333, 3, P},
    {"WINNER", 334, 1, P}, {"ZIG", 335, 2, P}, {"INDEXA", 348, 0, P}, {"INDEXADV", 349, 0, Z},
    {"INDEXC", 350, 0, P}, {"INDEXDEC", 351, 0, Z}, {"INDEXH", 352, 0, P}, {"INDEXL", 353, 0, P},
    {"INDEXO", 354, 0, P}, {"INDEXV", 355, 0, P}, {"CAPITAL", 359, 0, P}, {"VOLUNIT", 360, 0, Z},
    {"DYNAINFO", 361, 1, P}, {"FINANCE", 362, 1, P}, {"PROFFIN", 363, 2, P}, {"PROFFINON", 366, 1, P},
    {"STROUT", 374, 1, P}, {"DATETOSTR", 375, 2, P}, {"BLOCKCALC", 376, 2, P}, {"NUMTOSTR", 378, 2, P},
    {"SYSPARAM", 377, 1, P}, {"STICK", 400, 0, P}, {"COLORSTICK", 401, 0, P},
    {"VOLSTICK", 402, 0, P}, {"LINESTICK", 403, 0, P}, {"CROSSDOT", 404, 0, P}, {"CIRCLEDOT", 405, 0, P},
    {"POINTDOT", 406, 0, P}, {"DRAW3D", 407, 0, P}, {"LINEDRAW3D", 408, 0, P}, {"DRAWCYLINDER", 433, 0, P},
    {"DRAWJIANBIAN", 431, 0, P}, {"DRAWYUANZHU", 432, 0, P}, {"NOTDRAWLINE", 409, 0, P},
    {"NOTDRAWTEXT", 410, 0, P}, {"NOTDRAWLINETEXT", 411, 0, P}, {"NOTDRAW", 412, 0, P}, {"NOTTABLE", 413, 0, P},
    {"NOTMAXMIN", 414, 0, P}, {"COLORRED", 415, 0, P}, {"COLORGREEN", 416, 0, P}, {"COLORBLUE", 417, 0, P},
    {"COLORBLACK", 418, 0, P}, {"COLORWHITE", 419, 0, P}, {"COLORGRAY", 420, 0, P}, {"COLORYELLOW", 421, 0, P},
    {"COLORCYAN", 422, 0, P}, {"COLORMAGENTA", 423, 0, P}, {"COLORBROWN", 424, 0, P}, {"RGB", 425, 3, P},
    {"SOLID", 426, 0, P}, {"DASH", 427, 0, P}, {"DOT", 428, 0, P}, {"DASHDOT", 429, 0, P},
    {"DASHDOTDOT", 430, 0, P}, {"DRAWLINE", 437, 5, P}, {"POLYLINE", 439, 2, P}, {"STICKLINE", 440, 5, P},
    {"PARTLINE", 446, 2, P}, {"DRAWBAND", 447, 4, P}, {"VERTLINE", 448, 1, P}, {"HORILINE", 449, 4, P},
    {"DRAWTEXT", 438, 4, P}, {"DRAWTEXTREL", 438, 4, P}, {"DRAWTEXTABS", 438, 4, P}, {"SETWEBURL", 452, 7, P},
    {"DRAWICON", 436, 4, P}, {"FILTER", 258, 2, P},
    {"DRAWNUMBER", 442, 5, P}, {"FILLRGN", 443, 3, P}, {"DRAWGBK", 444, 4, P}, {"PLAYSOUND", 445, 2, P},
    {"DRAWTEXTEX", 441, 6, P}, {"QIANGDU", X, 3, P}, {"ZHANGDIEFUDU", X, 2, P}, {"HUANSHOULV", X, 2, P},
    {"LIANGBIFUDU", X, 2, P}, {"ZHENGDANGFUDU", X, 2, P}, {"BETWEENSHICHANGBILI", X, 0, P},
    {"BETWEENOPEN", X, 0, P}, {"BETWEENCLOSE", X, 0, P}, {"BETWEENHIGH", X, 0, P}, {"BETWEENLOW", X, 0, P},
    {"BETWEENVOL", X, 0, P}, {"BETWEENAMOUNT", X, 0, P}, {"CENTERPRICE", X, 0, P},
    {"BETWEENBEGINDATE", X, 0, P}, {"BETWEENENDDATE", X, 0, P}, {"BK_ZHANGDIEFUDU", X, 0, P},
    {"BK_Q_ZHANGDIEFUDU", X, 0, P}, {"BK_VOL", X, 0, P}, {"BK_AMOUNT", X, 0, P}, {"BK_DEAL", X, 0, P},
    {"BK_HUANSHOULV", X, 0, P}, {"BK_SHIYING", X, 0, P}, {"BK_LINGZHANG", X, 0, P}, {"BK_LINGDIE", X, 0, P},
    {"BK_NUM", X, 0, P}, {"BUYSELL", X, 4, P}, {"DLLINPUT", X, 1, S}, {"DRAWSL", X, 5, S}, {"REFX", X, 2, P},
    {"CM", X, 6, S}, {"ANGLELINE", X, 4, S}, {"PKLINE", X, 4, S}, {"TVSWA", X, 2, P}, {"TVSWB", X, 3, P},
    {"TVSWC", X, 2, P}, {"TVSWD", X, 2, P}, {"TVSWE", X, 0, P}, {"TVSWF", X, 0, P}, {"TVSWG", X, 0, P},
    {"TVSWH", X, 0, P},
    {"TVSWI", X, 0, P}, {"TVSWJ", X, 3, P}, {"TVSWK", X, 3, P}, {"TVSWL", X, 4, P}, {"TVSWM", X, 1, P},
    {"TVSWN", X, 0, P}, {"TVSWO", X, 0, P}, {"TVSWP", X, 4, P}, {"TVSWQ", X, 0, P}, {"TVSWR", X, 0, P},
    {"TVSWS", X, 0, P}, {"TVSWT", X, 0, P}, {"TVSWU", X, 0, P}, {"TVSWV", X, 0, P}, {"TVSWW", X, 0, P},
    {"TVSWX", X, 2, P}, {"TVSWY", X, 2, P}, {"TVSWZ", X, 1, P}, {"TVSWAA", X, 0, P}, {"TVSWAB", X, 1, P},
    {"TVSWAC", X, 0, P}, {"TVSWAD", X, 1, P}, {"TVSWAE", X, 0, P}, {"TVSWAF", X, 0, P}, {"TVSWAG", X, 0, P},
    {"TVSWAH", X, 1, P}, {"TVSWAI", X, 0, P}, {"TVSWAJ", X, 0, P}, {"TVSWAK", X, 1, P}, {"TVSWAL", X, 2, P},
    {"TVSWAM", X, 2, P}, {"TVSWAN", X, 2, P}, {"TVSWAO", X, 1, P}, {"TVSWAP", X, 1, P}, {"TVSWAQ", X, 1, P},
    {"TVSWAR", X, 4, P}, {"TVSWAS", X, 4, P}, {"TVSWAT", X, 1, P}, {"TVSWAU", X, 1, P}, {"TVSWAV", X, 1, P},
    {"TVSWAW", X, 1, P}, {"TVSWAX", X, 1, P}, {"TVSWAY", X, 3, P}, {"TVSWAZ", X, 3, P},
};
static_assert(std::size(kEntries) == 269);

const char* const kVariableCountNames[] = {"PROFFIN", "PROFFINON", "STROUT", "DATETOSTR",
                                           "BLOCKCALC", "NUMTOSTR", "DLLINPUT"};
}  // namespace

SeriesValue* UnimplementedFunctionHandler(SeriesValue* result, CExpression*, FunArgList*, CalcParam*, int32_t* code)
{
    result->value = 0.0;
    result->FreeExt();
    if (code)
        *code = -1;
    return result;
}

SeriesValue* SeriesStubHandler(SeriesValue* result, CExpression*, FunArgList*, CalcParam*, int32_t*)
{
    result->value = kSeriesMarker;
    result->FreeExt();
    return result;
}

void RegisterBuiltinFunctions(CExpressionMap** map)
{
    if (!map)
        return;
    if (!*map)
        *map = new CExpressionMap;
    for (const BuiltinEntry& entry : kEntries)
        (*map)->SetAt(entry.name, new CFunExpresion(entry.id, entry.name, entry.paramCount, entry.handler));
    for (const char* name : kVariableCountNames)
        if (CValue* function = (*map)->Lookup(name))
            function->flags |= CValue::kVariableArgs;
}
