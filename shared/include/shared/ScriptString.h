// Text of the macro run time: a text block is a count of UTF-16 units
// (including the terminating NUL) followed by the units; CScriptString
// holds one, borrowed (kind 1) or owned (kind 2).
//
// Invariant: a holder never holds a null block; an empty holder is kind 1
// with the shared empty block. Only kind 2 blocks are freed, and only by
// their holder. A copy of a kind 1 holder shares its block, a copy of a
// kind 2 holder duplicates it.
#pragma once

#include <cstdint>
#include <string_view>

#include "bwpre/Value.h"
#include "zidu/ZString.h"

namespace shared {

using ScriptTextBlock = SprTextBlock;

enum class ScriptStringKind : uint32_t { Borrowed = kSprStringBorrowed, Owned = kSprStringOwned };

// The shared read-only empty block (count 1, a single NUL).
const ScriptTextBlock* EmptyTextBlock();

class CScriptString : public SprStringHolder {
 public:
  CScriptString();
  explicit CScriptString(const char16_t* text) { InitFromText(text); }
  CScriptString(const CScriptString& other) { InitCopy(other); }
  CScriptString& operator=(const CScriptString& other);
  ~CScriptString();

  // Initialisers of a holder that holds nothing yet.
  // Null or empty text gives the shared empty block, any other a new owned copy.
  void InitFromText(const char16_t* text);
  // Shares a kind 1 block, duplicates a kind 2 block.
  void InitCopy(const CScriptString& other);
  // A null block or a block of count 1 gives the shared empty block, any
  // other block is duplicated.
  void InitFromBlock(const ScriptTextBlock* block);
  // n copies of unit and a NUL, owned.
  void InitRepeated(char16_t unit, uint32_t n);

  // Assignments: the old owned block is freed.
  CScriptString& SetText(const char16_t* text);
  void Assign(const CScriptString& other);
  // As InitFromBlock.
  void AssignBlock(const ScriptTextBlock* block);
  void AssignChar(char16_t unit);
  void AppendChar(char16_t unit);
  // Sets the count from the text up to its first NUL.
  void Remeasure();

  // n is clipped to the length (compared unsigned: a negative n takes the
  // whole text). Results are always owned, also when empty.
  CScriptString Left(int32_t n) const;
  CScriptString Right(int32_t n) const;
  // Empty when start lies beyond the length; count is clipped to the units
  // left after start (compared unsigned).
  CScriptString Mid(int32_t start, int32_t count) const;
  // The first position p >= start at which needle matches while p + its
  // length does not pass the text's end; -1 when none (also for a negative
  // start).
  int32_t Find(const char16_t* needle, int32_t start) const;
  // Upper case of the ASCII letters, into a new owned block.
  void MakeUpper();

  ScriptStringKind Kind() const { return static_cast<ScriptStringKind>(kind); }
  const ScriptTextBlock* Block() const { return block; }
  const char16_t* Text() const { return block->units; }
  uint32_t Length() const { return block->count - 1; }
  std::u16string_view View() const { return {block->units, Length()}; }

 private:
  void FreeBlock();
  void Swap(CScriptString& other);
  void HoldOwned(ScriptTextBlock* owned);
  void HoldEmpty();
};

// Assigns text to holder (as CScriptString::SetText) and answers its block.
ScriptTextBlock* ResetText(CScriptString& holder, const char16_t* text);
// A new run-time text block holding text and its NUL; the caller owns it.
ScriptTextBlock* NewScriptTextBlock(const char16_t* text);
// Conversions with framework strings (UTF-16 both, so the text passes
// unchanged). ScriptStringToCString answers the framework string's length.
// CStringToScriptString answers the holder's length; when the assignment
// fails for want of memory it clears the run time's error state and the
// holder keeps its text.
int ScriptStringToCString(const CScriptString& holder, CString& text);
uint32_t CStringToScriptString(const CString& text, CScriptString& holder);
// A new block of the same count with all units copied.
ScriptTextBlock* DuplicateTextBlock(const ScriptTextBlock* block);

}  // namespace shared
