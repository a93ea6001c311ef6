/*
 * Turns a result series into a carrier of drawings: a handler starts it with BeginDrawing, then
 * calls AttachDrawing for the bars it marks. BeginDrawing also flags the caller's param.
 */
#include "DrawingRecords.h"

namespace builtins {

void AttachDrawing(SeriesValue& bar, const DrawingRecord& record)
{
    SeriesValueExt* ext = bar.CreateExt(nullptr, true);
    if (!ext)
        return;
    ext->attributes[0] = record.kind;
    ext->attributes[1] = record.param1;
    ext->attributes[2] = record.param2;
    ext->attributes[3] = record.param3;
    ext->number = record.value2;
    if (record.text)
        ext->SetText(record.text);
}

SeriesValue* BeginDrawing(CalcParam* param, int32_t n)
{
    SeriesValue* out = BeginSeries(param, n);
    // Drops any extension an element still holds, so a bar that is not marked carries no record.
    for (int32_t i = 0; out && i < n; ++i)
        out[i].FreeExt();
    if (param)
        param->SetFlag(kCarriesDrawings);
    return out;
}

const char* TextLiteral(const FunArgList* args, int32_t index)
{
    const ExpNode* node = args ? args->GetAt(index) : nullptr;
    // A computed argument is not a literal and gives null.
    if (!node || !(node->flags & ExpNode::kStringConstant))
        return nullptr;
    const std::string* text = node->GetText();
    return text ? text->c_str() : nullptr;
}

}  // namespace builtins
