// The file of saved combination conditions, Union.exp: a formula archive
// header followed by one presence byte per entry and the condition after a 1.
#pragma once

#include <UnionCondition.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using UnionConditionList = std::vector<std::unique_ptr<UnionCondition>>;

enum class UnionFileState {
    kMissing,  // no file: nothing saved yet
    kRead,
    kDamaged,  // present but unreadable (truncated, another version, forged counts)
};

struct UnionFileContents {
    UnionFileState state = UnionFileState::kMissing;
    UnionConditionList conditions;
};

// The settings folder's Union.exp.
std::string DefaultUnionFilePath();

// A damaged file loads nothing: a half-read list would be written back as
// if it were whole.
UnionFileContents ReadUnionFile(const std::string& path);
UnionFileContents ParseUnionFile(const std::string& bytes);
// The whole file; the header's count is the number of entries written.
std::string FormatUnionFile(const UnionConditionList& conditions);

// Applies one writer's change to the file as it stands on disk, so that two
// open panels keep each other's saves, and replaces the file through a
// temporary file. A damaged file is first kept beside it as "<path>.bad".
bool UpdateUnionFile(const std::string& path, const std::function<void(UnionConditionList&)>& change);

// List edits shared by the writers. Names compare without case.
UnionCondition* FindUnionCondition(const UnionConditionList& conditions, const std::string& name);
// Drops an entry of the same name and appends a copy named `name`.
void StoreUnionCondition(UnionConditionList& conditions, const UnionCondition& condition, const std::string& name);
bool RemoveUnionCondition(UnionConditionList& conditions, const std::string& name);
