// The stock hatch and line pattern files: the user's own hatching patterns
// and line patterns, saved and loaded between the attribute pickers' store
// (core/controls/HatchPatternStore.h) and the files the settings records
// 5023 and 5021 name. The hatch pattern file is the hatching pattern
// table's (CxbwHatchingPatternTable::LoadFile and SaveFile): "BWUP", u32
// version 0x00010001, u32 total size of the file, u32 entry count n, then n
// index rows of four u32 offsets from the start of the file (patterns A, B,
// C, D; 0 for a pattern the entry does not have), then the patterns.
//
// No function here shows a message; the callers report a false answer.
#pragma once

#include <cstdint>

namespace core {

// The process store's hatching pattern table's SaveFile and LoadFile.
// Writes the store's entries whole in place of the file
// (win/FileReplacement.h); false for a null or empty name or a file that
// cannot be written, the old file kept as it was.
bool SaveHatchPatternFile(const char16_t* fileName);
// Replaces the store's entries with the file's; false, the store as it
// was, for a null or empty name, a file that cannot be read, a wrong magic
// or version, a file shorter than its stated size or an index naming
// bytes outside it.
bool LoadHatchPatternFile(const char16_t* fileName);

// The line pattern list of the store (the file's rules:
// core/controls/LinePatternList.h).
bool LoadLinePatternFile(const char16_t* fileName);
// The 1-based position of an equal pattern, 0 when none, -1 for a length
// outside 1 to 32.
int FindLinePattern(int length, uint32_t word);
// Appends the pattern unless an equal one is held (false then).
bool AddLinePattern(int length, uint32_t word);

}  // namespace core
