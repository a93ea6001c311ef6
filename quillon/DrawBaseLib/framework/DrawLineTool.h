// The user's drawing tools (trend lines, channels, texts, arrows) as the
// figures that own them see them: a drawable object with its kind's type id,
// a short name and its owner figure. The tool classes derive from it and
// make themselves known through the tool factory.
#pragma once

#include "KxDrawObj.h"

class CKxMinuteFigure;

// The first and last drawing-tool kind; a kind's type id is its command id.
constexpr int32_t kFirstToolKind = 30292;
constexpr int32_t kLastToolKind = 30310;
constexpr size_t kToolNameBytes = 32;

class CDrawLineTool : public CKxDrawObj {
public:
    CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner);

    int32_t GetTypeId() const { return m_nTypeId; }
    void SetTypeId(int32_t id) { m_nTypeId = id; }
    const std::string& GetToolName() const { return m_toolName; }
    // Cut to the 31 bytes the stored form holds, never inside a character.
    void SetToolName(const std::string& name);
    CKxMinuteFigure* GetOwnerFigure() const { return m_pOwnerFigure; }
    void SetOwnerFigure(CKxMinuteFigure* figure) { m_pOwnerFigure = figure; }

    // A copy takes over the whole state of its source (points, pens, texts);
    // the classes with state of their own extend it.
    virtual void CopyToolState(const CDrawLineTool& source);

protected:
    int32_t m_nTypeId = 0;
    std::string m_toolName;
    CKxMinuteFigure* m_pOwnerFigure = nullptr;
};

// Makes the tool of a type id on a rectangle, or null for an id that names
// no tool; the tool classes install it.
using DrawingToolFactory = CDrawLineTool* (*)(int32_t typeId, const RECT& rect, CKxMinuteFigure* owner);
void SetDrawingToolFactory(DrawingToolFactory factory);
DrawingToolFactory GetDrawingToolFactory();
