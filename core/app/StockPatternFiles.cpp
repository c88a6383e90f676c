/*
 * Passes pattern files and line patterns on to the process-wide attribute pattern store, screening
 * the arguments of the line pattern calls first.
 */
#include "StockPatternFiles.h"

#include "../controls/HatchPatternStore.h"

namespace core {

namespace {

bool HasName(const char16_t* fileName) { return fileName && fileName[0] != 0; }

}  // namespace

bool SaveHatchPatternFile(const char16_t* fileName) {
  return GetAttributePatternStore().hatches.SaveFile(fileName);
}

bool LoadHatchPatternFile(const char16_t* fileName) {
  return GetAttributePatternStore().hatches.LoadFile(fileName);
}

bool LoadLinePatternFile(const char16_t* fileName) {
  if (!HasName(fileName)) return false;
  return GetAttributePatternStore().linePatterns.Load(fileName);
}

int FindLinePattern(int length, uint32_t word) {
  // Tested before the cast to 16 bits: a length of 65537 would otherwise narrow to 1 and could
  // match a pattern of that length.
  if (length < 1 || length > LinePatternList::kMaxLength) return -1;
  return GetAttributePatternStore().linePatterns.Find({static_cast<uint16_t>(length), word});
}

bool AddLinePattern(int length, uint32_t word) {
  if (length < 1 || length > LinePatternList::kMaxLength) return false;
  return GetAttributePatternStore().linePatterns.Add({static_cast<uint16_t>(length), word});
}

}  // namespace core
