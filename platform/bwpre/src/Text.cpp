/*
 * Manages the memory behind text and binary values. Text blocks carry a count that includes the
 * closing zero, and a holder records whether it owns its block or borrows it, which decides who
 * frees it. The append functions all end in SprStringAppendChars, and the byte functions copy data
 * between values and separately owned buffers. Failed allocations throw std::bad_alloc.
 */
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Internal.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/Value.h"

namespace {

size_t BlockBytes(uint32_t count) {
  return offsetof(SprTextBlock, units) + count * sizeof(char16_t);
}

uint32_t Length(const char16_t* text) {
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

SprTextBlock* SprStringAlloc(uint32_t count) {
  // Even an empty text needs one unit for its closing zero. calloc clears the block, so the text
  // is ended as long as the caller leaves the last unit alone.
  if (count == 0) count = 1;
  auto* block = static_cast<SprTextBlock*>(std::calloc(1, BlockBytes(count)));
  if (!block) throw std::bad_alloc();
  block->count = count;
  return block;
}

SprTextBlock* SprStringRealloc(SprTextBlock* block, uint32_t count) {
  if (count == 0) count = 1;
  uint32_t old = block->count;
  auto* grown = static_cast<SprTextBlock*>(std::realloc(block, BlockBytes(count)));
  if (!grown) throw std::bad_alloc();
  // realloc leaves the added units undefined, so they are cleared here as SprStringAlloc would
  // have done.
  if (count > old) std::memset(grown->units + old, 0, (count - old) * sizeof(char16_t));
  grown->count = count;
  return grown;
}

void SprStringFree(SprTextBlock* block) { std::free(block); }

// The new block takes both texts before the old one is freed, so the text
// appended may lie in the holder's own block.
void SprStringAppendChars(SprStringHolder* holder, const char16_t* text, uint32_t n) {
  // Appending "de" to "abc" takes 4 - 1 = 3 units and allocates 3 + 2 + 1 = 6; the last one stays
  // zero from the allocation.
  uint32_t length = holder->block->count - 1;
  SprTextBlock* grown = SprStringAlloc(length + n + 1);
  std::memcpy(grown->units, holder->block->units, length * sizeof(char16_t));
  std::memcpy(grown->units + length, text, n * sizeof(char16_t));
  // A borrowed block belongs to someone else and is not freed; from here on the holder owns its
  // block.
  if (holder->kind == kSprStringOwned) SprStringFree(holder->block);
  holder->kind = kSprStringOwned;
  holder->block = grown;
}

void SprStringAppend(SprStringHolder* holder, const char16_t* text) {
  SprStringAppendChars(holder, text, Length(text));
}

void SprStringAppendString(SprStringHolder* holder, const SprTextBlock* block) {
  SprStringAppendChars(holder, block->units, block->count - 1);
}

void* SprBytesAlloc(uint32_t length) {
  // malloc may answer null for zero bytes, so one byte is requested and null can only mean
  // failure.
  void* bytes = std::malloc(length == 0 ? 1 : length);
  if (!bytes) throw std::bad_alloc();
  return bytes;
}

void SprBytesFree(uint32_t, void* bytes) { std::free(bytes); }

void SprValueToBytes(const SprValue* value, SprBytesHolder* holder) {
  value = SprValueResolve(value);
  uint32_t type = SprTypeOf(value->tag);
  if (type == kSprTypeEmpty) {
    *holder = {kSprBytesNone, 0, nullptr};
    return;
  }
  if (type != kSprTypeBinary) SprRaiseError(SprErrTypeMismatch);
  uint32_t length = value->payload.binary.length;
  void* bytes = SprBytesAlloc(length);
  if (length) std::memcpy(bytes, value->payload.binary.data, length);
  *holder = {kSprBytesOwned, length, bytes};
}

void SprValueFromBytes(SprValue* value, const void* data, uint32_t size) {
  // Copied before value is released, because data may point into the bytes that value itself owns.
  void* bytes = SprBytesAlloc(size);
  if (size) std::memcpy(bytes, data, size);
  SprValueRelease(value);
  value->tag = kSprOwnedBinaryTag;
  value->payload.binary.length = size;
  value->payload.binary.zero = 0;
  value->payload.binary.data = bytes;
}

namespace bwpre {
SprTextBlock* DuplicateBlock(const SprTextBlock* block) {
  SprTextBlock* copy = SprStringAlloc(block->count);
  std::memcpy(copy->units, block->units, block->count * sizeof(char16_t));
  return copy;
}
}  // namespace bwpre

namespace bwpre {

std::u16string ValueText(const SprValue* value) {
  SprStringHolder holder{kSprStringBorrowed, nullptr};
  SprToString(value, &holder);
  std::u16string text(holder.block->units, holder.block->count - 1);
  // The conversion may leave a borrowed block in the holder, which must not be freed.
  if (holder.kind == kSprStringOwned) SprStringFree(holder.block);
  return text;
}

// The caller receives a value that owns its block and has to release it.
SprValue OwnedText(const char16_t* name) {
  SprValue key = SprEmptyValue;
  std::u16string text(name);
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  text.copy(block->units, text.size());
  block->units[text.size()] = 0;
  key.tag = kSprOwnedStringTag;
  key.payload.ptr = block;
  return key;
}

}  // namespace bwpre
