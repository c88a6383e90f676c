// The group-name writer: puts a group name and a group text into a
// composite record's attached blocks, the name as block 1 (16 bytes,
// zero-filled) and the text as block 2 (padded to an even length); an
// empty value removes its block. The composite's information writes the
// edit setup's group name and text back with it. Its block writer is the
// one every text block of a composite is written with (names, texts and
// the two macros).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

class GroupNameWriter {
 public:
  // No room for the blocks with a text, and without one; any other refusal
  // (no composite, a name longer than 16 bytes, a block the store refuses).
  static constexpr shared::DocumentErrorCode kNoRoomForTextError = 0x2020B3D;
  static constexpr shared::DocumentErrorCode kNoRoomError = 0x2020C2A;
  static constexpr shared::DocumentErrorCode kWriteRefusedError = 0x2020BC2;

  GroupNameWriter(HFDM store, std::string name, std::string text)
      : store_(store), name_(std::move(name)), text_(std::move(text)) {}

  // What WriteTextBlock answers.
  enum class BlockResult { kWritten, kRefused, kTooLargeText, kTooLarge };

  // Writes the text block of key 1-4 of a composite in place: the name
  // zero-filled to 16 bytes, the text padded to an even length, a macro
  // zero-filled to at least 32 bytes; an empty text removes the block and
  // its presence bit. kTooLargeText (key 2) and kTooLarge (others) when
  // the record would pass 28000 bytes; kRefused for no composite, another
  // key or a block the store refuses. The record is left unchanged unless
  // the answer is kWritten.
  static BlockResult WriteTextBlock(HFDM store, uint8_t* record, int key,
                                    std::span<const uint8_t> text);

  // Raises one of the errors above, the record unchanged, when the blocks
  // cannot be written: the size check counts 20 bytes for a name block not
  // yet there and the text's even length, with 4 more for a new text block
  // or less the old text otherwise, against the 28000 bytes of a composite.
  void Write(uint8_t* record) const;

 private:
  HFDM store_;
  std::string name_;
  std::string text_;
};
