#include "BuiltinTable.h"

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

// Z: the shared zero handler; S: the shared series-marker handler; F: a
// function of the built-in families, whose handler the built-in library binds
// at registration (the zero handler while no library binds it).
BuiltinHandler const Z = &UnimplementedFunctionHandler;
BuiltinHandler const S = &SeriesStubHandler;
BuiltinHandler const F = nullptr;

const BuiltinEntry kEntries[] = {
    {"NETVALUE", 219, 0, F}, {"ADVANCE", 203, 0, Z}, {"AMOUNT", 204, 0, F},
    {"成交额", 204, 0, F}, {"ASKPRICE", 205, 1, F}, {"ASKVOL", 206, 1, F}, {"BIDPRICE", 207, 1, F},
    {"BIDVOL", 208, 1, F}, {"BUYVOL", 209, 0, F}, {"CLOSE", 210, 0, F}, {"C", 210, 0, F},
    {"收盘价", 210, 0, F}, {"DECLINE", 211, 0, Z}, {"EXTDATA", 212, 1, Z},
    {"HIGH", 213, 0, F}, {"H", 213, 0, F}, {"最高价", 213, 0, F},
    {"ISBUYORDER", 214, 0, Z}, {"LOW", 215, 0, F}, {"L", 215, 0, F},
    {"最低价", 215, 0, F}, {"OPEN", 216, 0, F}, {"O", 216, 0, F},
    {"开盘价", 216, 0, F}, {"SELLVOL", 217, 0, F}, {"VOL", 218, 0, F},
    {"V", 218, 0, F}, {"成交量", 218, 0, F}, {"DATE", 224, 0, F},
    {"DAY", 225, 0, F}, {"HOUR", 226, 0, F}, {"MINUTE", 227, 0, F},
    {"MONTH", 228, 0, F}, {"TIME", 229, 0, F}, {"WEEKDAY", 230, 0, F},
    {"YEAR", 231, 0, F}, {"CURRENTDATE", 232, 0, F}, {"BACKSET", 235, 2, F},
    {"BARSCOUNT", 236, 1, F}, {"BARSLAST", 237, 1, F}, {"BARSSINCE", 238, 1, F}, {"COUNT", 239, 2, F},
    {"DMA", 240, 2, F}, {"EMA", 241, 2, F}, {"HHV", 242, 2, F},
    {"HHVBARS", 243, 2, F}, {"LLV", 244, 2, F}, {"LLVBARS", 245, 2, F}, {"MA", 246, 2, F},
    {"REF", 247, 2, F}, {"SMA", 248, 3, F}, {"SUM", 249, 2, F}, {"SUMBARS", 250, 2, F}, {"TMA", 253, 3, F},
    {"WMA", 254, 2, F}, {"ANY", 255, 2, F}, {"ALL", 256, 2, F}, {"EXIST", 273, 2, F}, {"EVERY", 274, 2, F},
    {"CONST", 257, 1, F}, {"LONGCROSS", 272, 3, F}, {"WEEKA", 251, 1, F}, {"WEEKT", 252, 1, F},
    {"IF", 266, 3, F}, {"ISDOWN", 267, 0, F}, {"ISEQUAL", 268, 0, F}, {"ISUP", 269, 0, F}, {"IFX", 270, 3, F},
    {"BETWEEN", 275, 3, F}, {"RANGE", 276, 3, F}, {"ISLASTBAR", 277, 0, F}, {"ABS", 282, 1, F},
    {"CROSS", 271, 2, F}, {"MAX", 283, 2, F}, {"MIN", 284, 2, F}, {"MOD", 285, 2, F}, {"NOT", 286, 1, F},
    {"REVERSE", 287, 1, F}, {"SGN", 288, 1, F}, {"INTPART", 289, 1, F}, {"ROUND", 290, 1, F},
    {"ACOS", 298, 1, Z}, {"ASIN", 299, 1, Z}, {"ATAN", 300, 1, Z}, {"COS", 301, 1, Z}, {"EXP", 302, 1, Z},
    {"LN", 303, 1, F}, {"LOG", 304, 1, F}, {"POW", 305, 2, F}, {"SIN", 306, 1, Z},
    {"SQRT", 307, 1, Z}, {"TAN", 308, 1, Z}, {"TG", 310, 1, Z}, {"CTG", 309, 1, Z}, {"ATG", 311, 1, Z},
    {"AVEDEV", 314, 2, F}, {"DEVSQ", 315, 2, F}, {"FORCAST", 316, 2, F}, {"SLOPE", 317, 2, F},
    {"STD", 318, 2, F}, {"STDP", 319, 2, F}, {"VAR", 320, 2, F}, {"VARP", 321, 2, F}, {"BARPOS", 322, 0, F},
    {"DATATYPE", 323, 0, F}, {"COST", 327, 1, Z}, {"PEAK", 328, 3, F}, {"PEAKBARS", 329, 3, F},
    {"SAR", 330, 3, Z}, {"SARTURN", 331, 3, Z}, {"TROUGH", 332, 3, F}, {"TROUGHBARS", 333, 3, F},
    {"WINNER", 334, 1, F}, {"ZIG", 335, 2, F}, {"INDEXA", 348, 0, F}, {"INDEXADV", 349, 0, Z},
    {"INDEXC", 350, 0, F}, {"INDEXDEC", 351, 0, Z}, {"INDEXH", 352, 0, F}, {"INDEXL", 353, 0, F},
    {"INDEXO", 354, 0, F}, {"INDEXV", 355, 0, F}, {"CAPITAL", 359, 0, F}, {"VOLUNIT", 360, 0, Z},
    {"DYNAINFO", 361, 1, F}, {"FINANCE", 362, 1, F}, {"PROFFIN", 363, 2, F}, {"PROFFINON", 366, 1, F},
    {"STROUT", 374, 1, F}, {"DATETOSTR", 375, 2, F}, {"BLOCKCALC", 376, 2, F}, {"NUMTOSTR", 378, 2, F},
    {"SYSPARAM", 377, 1, F}, {"STICK", 400, 0, F}, {"COLORSTICK", 401, 0, F},
    {"VOLSTICK", 402, 0, F}, {"LINESTICK", 403, 0, F}, {"CROSSDOT", 404, 0, F}, {"CIRCLEDOT", 405, 0, F},
    {"POINTDOT", 406, 0, F}, {"DRAW3D", 407, 0, F}, {"LINEDRAW3D", 408, 0, F}, {"DRAWCYLINDER", 433, 0, F},
    {"DRAWJIANBIAN", 431, 0, F}, {"DRAWYUANZHU", 432, 0, F}, {"NOTDRAWLINE", 409, 0, F},
    {"NOTDRAWTEXT", 410, 0, F}, {"NOTDRAWLINETEXT", 411, 0, F}, {"NOTDRAW", 412, 0, F}, {"NOTTABLE", 413, 0, F},
    {"NOTMAXMIN", 414, 0, F}, {"COLORRED", 415, 0, F}, {"COLORGREEN", 416, 0, F}, {"COLORBLUE", 417, 0, F},
    {"COLORBLACK", 418, 0, F}, {"COLORWHITE", 419, 0, F}, {"COLORGRAY", 420, 0, F}, {"COLORYELLOW", 421, 0, F},
    {"COLORCYAN", 422, 0, F}, {"COLORMAGENTA", 423, 0, F}, {"COLORBROWN", 424, 0, F}, {"RGB", 425, 3, F},
    {"SOLID", 426, 0, F}, {"DASH", 427, 0, F}, {"DOT", 428, 0, F}, {"DASHDOT", 429, 0, F},
    {"DASHDOTDOT", 430, 0, F}, {"DRAWLINE", 437, 5, F}, {"POLYLINE", 439, 2, F}, {"STICKLINE", 440, 5, F},
    {"PARTLINE", 446, 2, F}, {"DRAWBAND", 447, 4, F}, {"VERTLINE", 448, 1, F}, {"HORILINE", 449, 4, F},
    {"DRAWTEXT", 438, 4, F}, {"DRAWTEXTREL", 438, 4, F}, {"DRAWTEXTABS", 438, 4, F}, {"SETWEBURL", 452, 7, F},
    {"DRAWICON", 436, 4, F}, {"FILTER", 258, 2, F},
    {"DRAWNUMBER", 442, 5, F}, {"FILLRGN", 443, 3, F}, {"DRAWGBK", 444, 4, F}, {"PLAYSOUND", 445, 2, F},
    {"DRAWTEXTEX", 441, 6, F}, {"QIANGDU", X, 3, F}, {"ZHANGDIEFUDU", X, 2, F}, {"HUANSHOULV", X, 2, F},
    {"LIANGBIFUDU", X, 2, F}, {"ZHENGDANGFUDU", X, 2, F}, {"BETWEENSHICHANGBILI", X, 0, F},
    {"BETWEENOPEN", X, 0, F}, {"BETWEENCLOSE", X, 0, F}, {"BETWEENHIGH", X, 0, F}, {"BETWEENLOW", X, 0, F},
    {"BETWEENVOL", X, 0, F}, {"BETWEENAMOUNT", X, 0, F}, {"CENTERPRICE", X, 0, F},
    {"BETWEENBEGINDATE", X, 0, F}, {"BETWEENENDDATE", X, 0, F}, {"BK_ZHANGDIEFUDU", X, 0, F},
    {"BK_Q_ZHANGDIEFUDU", X, 0, F}, {"BK_VOL", X, 0, F}, {"BK_AMOUNT", X, 0, F}, {"BK_DEAL", X, 0, F},
    {"BK_HUANSHOULV", X, 0, F}, {"BK_SHIYING", X, 0, F}, {"BK_LINGZHANG", X, 0, F}, {"BK_LINGDIE", X, 0, F},
    {"BK_NUM", X, 0, F}, {"BUYSELL", X, 4, F}, {"DLLINPUT", X, 1, S}, {"DRAWSL", X, 5, S}, {"REFX", X, 2, F},
    {"CM", X, 6, S}, {"ANGLELINE", X, 4, S}, {"PKLINE", X, 4, S}, {"TVSWA", X, 2, F}, {"TVSWB", X, 3, F},
    {"TVSWC", X, 2, F}, {"TVSWD", X, 2, F}, {"TVSWE", X, 0, F}, {"TVSWF", X, 0, F}, {"TVSWG", X, 0, F},
    {"TVSWH", X, 0, F},
    {"TVSWI", X, 0, F}, {"TVSWJ", X, 3, F}, {"TVSWK", X, 3, F}, {"TVSWL", X, 4, F}, {"TVSWM", X, 1, F},
    {"TVSWN", X, 0, F}, {"TVSWO", X, 0, F}, {"TVSWP", X, 4, F}, {"TVSWQ", X, 0, F}, {"TVSWR", X, 0, F},
    {"TVSWS", X, 0, F}, {"TVSWT", X, 0, F}, {"TVSWU", X, 0, F}, {"TVSWV", X, 0, F}, {"TVSWW", X, 0, F},
    {"TVSWX", X, 2, F}, {"TVSWY", X, 2, F}, {"TVSWZ", X, 1, F}, {"TVSWAA", X, 0, F}, {"TVSWAB", X, 1, F},
    {"TVSWAC", X, 0, F}, {"TVSWAD", X, 1, F}, {"TVSWAE", X, 0, F}, {"TVSWAF", X, 0, F}, {"TVSWAG", X, 0, F},
    {"TVSWAH", X, 1, F}, {"TVSWAI", X, 0, F}, {"TVSWAJ", X, 0, F}, {"TVSWAK", X, 1, F}, {"TVSWAL", X, 2, F},
    {"TVSWAM", X, 2, F}, {"TVSWAN", X, 2, F}, {"TVSWAO", X, 1, F}, {"TVSWAP", X, 1, F}, {"TVSWAQ", X, 1, F},
    {"TVSWAR", X, 4, F}, {"TVSWAS", X, 4, F}, {"TVSWAT", X, 1, F}, {"TVSWAU", X, 1, F}, {"TVSWAV", X, 1, F},
    {"TVSWAW", X, 1, F}, {"TVSWAX", X, 1, F}, {"TVSWAY", X, 3, F}, {"TVSWAZ", X, 3, F},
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

void RegisterBuiltinFunctions(CExpressionMap** map, BuiltinHandlerLookup lookup)
{
    if (!map)
        return;
    if (!*map)
        *map = new CExpressionMap;
    for (const BuiltinEntry& entry : kEntries) {
        BuiltinHandler handler = entry.handler;
        if (!handler && lookup)
            handler = lookup(entry.name);
        if (!handler)
            handler = Z;
        (*map)->SetAt(entry.name, new CFunExpresion(entry.id, entry.name, entry.paramCount, handler));
    }
    for (const char* name : kVariableCountNames)
        if (CValue* function = (*map)->Lookup(name))
            function->flags |= CValue::kVariableArgs;
}
