// The composite text edit command: writes one attached text block (blocks
// 1 to 4, chosen by the block flag 1, 2, 4 or 8) of a composite record in
// place, with the group-name writer's block writer. An empty text removes
// the block and with it the block's presence bit. It works on a record the
// caller holds, which is all the macro commands need.
//
// Not built yet: waits for the text commands of composites, which bring
// the command's undo record and the document's redraw.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "bwfdm/FdmTypes.h"

class CCompositeTextCommand {
 public:
  // Answers of Run.
  static constexpr int kWritten = 1;
  static constexpr int kRefused = 0;        // no composite, or the store refused the block
  static constexpr int kTooLargeText = -1;  // block 2 would grow the record past 28000
  static constexpr int kTooLarge = -2;      // another block would

  CCompositeTextCommand(HFDM store, std::string text, int blockFlag)
      : store_(store), text_(std::move(text)), blockFlag_(blockFlag) {}

  // The record is left unchanged unless the answer is kWritten.
  int Run(uint8_t* record) const;

 private:
  HFDM store_;
  std::string text_;
  int blockFlag_;
};
