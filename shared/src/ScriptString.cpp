/*
 * Keeps script text in counted blocks whose count includes the closing zero, so an empty text has
 * count 1. A holder either owns its block and frees it, or borrows one that it must not write or
 * free. The Init and Hold methods overwrite the holder without freeing, so they suit a holder that
 * owns nothing; assignments build a replacement and swap it in, and edits to borrowed text copy it
 * first.
 */
#include "shared/ScriptString.h"

#include <cstring>
#include <new>
#include <utility>

#include "bwpre/Errors.h"

namespace shared {

namespace {

constexpr SprTextBlock kEmptyBlock = {1, {0}};

// The cast only satisfies the field's type: this block is constant and shared, so it must stay
// under the borrowed kind.
ScriptTextBlock* SharedEmpty() { return const_cast<ScriptTextBlock*>(&kEmptyBlock); }

uint32_t TextLength(const char16_t* text) {
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

ScriptTextBlock* BlockOfUnits(const char16_t* units, uint32_t n) {
  ScriptTextBlock* block = SprStringAlloc(n + 1);
  if (n) std::memcpy(block->units, units, n * sizeof(char16_t));
  block->units[n] = 0;
  return block;
}

}  // namespace

const ScriptTextBlock* EmptyTextBlock() { return &kEmptyBlock; }

ScriptTextBlock* DuplicateTextBlock(const ScriptTextBlock* block) {
  ScriptTextBlock* copy = SprStringAlloc(block->count);
  std::memcpy(copy->units, block->units, block->count * sizeof(char16_t));
  return copy;
}

ScriptTextBlock* NewScriptTextBlock(const char16_t* text) {
  return BlockOfUnits(text, TextLength(text));
}

CScriptString::CScriptString() { HoldEmpty(); }

CScriptString::~CScriptString() { FreeBlock(); }

CScriptString& CScriptString::operator=(const CScriptString& other) {
  if (this != &other) Assign(other);
  return *this;
}

void CScriptString::FreeBlock() {
  if (kind == kSprStringOwned) SprStringFree(block);
  HoldEmpty();
}

void CScriptString::HoldOwned(ScriptTextBlock* owned) {
  kind = kSprStringOwned;
  block = owned;
}

void CScriptString::HoldEmpty() {
  kind = kSprStringBorrowed;
  block = SharedEmpty();
}

void CScriptString::InitFromText(const char16_t* text) {
  if (!text || text[0] == 0) {
    HoldEmpty();
    return;
  }
  HoldOwned(NewScriptTextBlock(text));
}

// A borrowed block is shared by pointer, so it must outlive both holders; an owned one is
// duplicated so that each frees its own.
void CScriptString::InitCopy(const CScriptString& other) {
  if (other.kind == kSprStringOwned) {
    HoldOwned(DuplicateTextBlock(other.block));
    return;
  }
  kind = kSprStringBorrowed;
  block = other.block;
}

void CScriptString::InitFromBlock(const ScriptTextBlock* source) {
  if (!source || source->count <= 1) {
    HoldEmpty();
    return;
  }
  HoldOwned(DuplicateTextBlock(source));
}

void CScriptString::InitRepeated(char16_t unit, uint32_t n) {
  ScriptTextBlock* repeated = SprStringAlloc(n + 1);
  for (uint32_t i = 0; i < n; ++i) repeated->units[i] = unit;
  repeated->units[n] = 0;
  HoldOwned(repeated);
}

// Assignments build the new block before the old one is freed, so a text
// taken from the holder itself can be assigned to it.
CScriptString& CScriptString::SetText(const char16_t* text) {
  CScriptString replacement(text);
  Swap(replacement);
  return *this;
}

void CScriptString::Assign(const CScriptString& other) {
  if (this == &other) return;
  CScriptString replacement(other);
  Swap(replacement);
}

void CScriptString::AssignBlock(const ScriptTextBlock* source) {
  CScriptString replacement;
  replacement.InitFromBlock(source);
  Swap(replacement);
}

void CScriptString::Swap(CScriptString& other) {
  std::swap(kind, other.kind);
  std::swap(block, other.block);
}

void CScriptString::AssignChar(char16_t unit) {
  ScriptTextBlock* single = SprStringAlloc(2);
  single->units[0] = unit;
  single->units[1] = 0;
  FreeBlock();
  HoldOwned(single);
}

// The new unit replaces the old closing zero: "abc" has count 4, so n is 5, the unit goes to index
// 3 and the zero to index 4.
void CScriptString::AppendChar(char16_t unit) {
  uint32_t n = block->count + 1;
  if (kind == kSprStringOwned) {
    block = SprStringRealloc(block, n);
  } else {
    ScriptTextBlock* grown = SprStringAlloc(n);
    std::memcpy(grown->units, block->units, block->count * sizeof(char16_t));
    HoldOwned(grown);
  }
  block->units[n - 2] = unit;
  block->units[n - 1] = 0;
}

// Cuts the block at its first zero: a count of 10 holding "abc" shrinks to 4. With no zero inside,
// the block grows by one for the terminator.
void CScriptString::Remeasure() {
  uint32_t n = 0;
  while (n < block->count && block->units[n] != 0) ++n;
  if (kind == kSprStringOwned) {
    block = SprStringRealloc(block, n + 1);
    block->units[n] = 0;
    return;
  }
  HoldOwned(BlockOfUnits(block->units, n));
}

// A negative n turns into a huge unsigned number, so Left(-1) takes the whole text.
CScriptString CScriptString::Left(int32_t n) const {
  uint32_t take = static_cast<uint32_t>(n) < Length() ? static_cast<uint32_t>(n) : Length();
  CScriptString result;
  result.HoldOwned(BlockOfUnits(block->units, take));
  return result;
}

CScriptString CScriptString::Right(int32_t n) const {
  uint32_t take = static_cast<uint32_t>(n) < Length() ? static_cast<uint32_t>(n) : Length();
  CScriptString result;
  result.HoldOwned(BlockOfUnits(block->units + Length() - take, take));
  return result;
}

// Start and count are clipped: on "abcdef", Mid(4, 10) has 2 units left and gives "ef". A start
// past the end or below zero gives an empty text, with from reset so the pointer stays inside the
// block.
CScriptString CScriptString::Mid(int32_t start, int32_t count) const {
  auto from = static_cast<uint32_t>(start);
  uint32_t take = 0;
  if (from <= Length()) {
    uint32_t left = Length() - from;
    take = static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left;
  } else {
    from = 0;
  }
  CScriptString result;
  result.HoldOwned(BlockOfUnits(block->units + from, take));
  return result;
}

// An empty needle matches at start itself, as long as start is not past the end.
int32_t CScriptString::Find(const char16_t* needle, int32_t start) const {
  if (start < 0) return -1;
  uint32_t n = TextLength(needle);
  for (uint32_t p = static_cast<uint32_t>(start); p + n <= Length(); ++p) {
    if (std::memcmp(block->units + p, needle, n * sizeof(char16_t)) == 0) {
      return static_cast<int32_t>(p);
    }
  }
  return -1;
}

void CScriptString::MakeUpper() {
  ScriptTextBlock* upper = DuplicateTextBlock(block);
  for (uint32_t i = 0; i < upper->count; ++i) {
    char16_t c = upper->units[i];
    if (c >= u'a' && c <= u'z') upper->units[i] = static_cast<char16_t>(c - u'a' + u'A');
  }
  FreeBlock();
  HoldOwned(upper);
}

int ScriptStringToCString(const CScriptString& holder, CString& text) {
  text = CString(holder.View());
  return text.GetLength();
}

// When memory runs out the holder keeps its former text, and the length returned is that text's.
uint32_t CStringToScriptString(const CString& text, CScriptString& holder) {
  try {
    holder.SetText(static_cast<LPCWSTR>(text));
  } catch (const std::bad_alloc&) {
    SprClearErrorState();
  }
  return holder.Length();
}

// The block returned still belongs to the holder and lasts until its next change.
ScriptTextBlock* ResetText(CScriptString& holder, const char16_t* text) {
  holder.SetText(text);
  return const_cast<ScriptTextBlock*>(holder.Block());
}

}  // namespace shared
