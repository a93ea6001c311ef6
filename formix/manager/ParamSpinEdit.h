// A parameter field of the parameter form: a numeric spin edit bound to one
// numeric parameter, which takes every change at once and tells its parent
// with "Compile Update Data" so that the host recalculates.
#pragma once

#include "QuorNumEdit.h"

class CNumericValue;
class CValue;

class CParamSpinEdit : public CQuorNumSpinEdit {
public:
    // Hidden, range 0..100 wrapping, step 1, red text.
    BOOL Create(CWnd* parent, int width, int height, UINT id);
    // Binds a numeric parameter (and shows its range and value); any other
    // value unbinds the field.
    void Bind(CValue* value);
    void MoveTo(int x, int y);
    CNumericValue* GetBound() const { return m_pValue; }

    LRESULT OnValueChanged(WPARAM wParam, LPARAM lParam) override;

private:
    CNumericValue* m_pValue = nullptr;
};
