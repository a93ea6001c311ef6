// The page frame's side of block analysis: the groups of blocks (all blocks,
// then one group per category of the block definition files) handed to the
// registered block-analysis window.
#pragma once

#include <BlockAnalyseGroup.h>
#include <kxplat/Types.h>

#include <memory>
#include <vector>

class CWnd;

class BlockAnalyseHost {
public:
    // "Compile Data" 22 (register the window), 10 (the group list, or one
    // group's blocks) and 12 (release the groups); false for other codes.
    bool Answer(WPARAM code, LPARAM argument, LRESULT& answer);
    const BlockAnalyseGroupList& Groups() const { return m_groups; }

private:
    void BuildGroups();
    void LoadCategory(size_t index);
    void Release();

    CWnd* m_window = nullptr;
    std::vector<std::unique_ptr<BlockAnalyseGroup>> m_owned;
    BlockAnalyseGroupList m_groups;  // the array the window reads
};

// The program's one page frame's block analysis.
BlockAnalyseHost& PageBlockAnalyse();
