// The item lists every line-style editor shares: widths 1-7, the five pen
// styles and sixteen named colours.
#pragma once

class CLineStyleComboBox;

void FillLineWidths(CLineStyleComboBox& box);
void FillPenStyles(CLineStyleComboBox& box);
void FillLineColours(CLineStyleComboBox& box);
// Selects the item of the value; false (and no selection) when none has it.
bool SelectLineValue(CLineStyleComboBox& box, int value);
// The value of the selected item; false without a selection.
bool SelectedLineValue(CLineStyleComboBox& box, int& value);
