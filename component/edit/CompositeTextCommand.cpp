/*
 * Turns the block flag into a block key, hands the text's bytes to the block writer and maps the
 * writer's result to the command's own answers.
 */
#include "edit/CompositeTextCommand.h"

#include <vector>

#include "edit/engines/GroupNameWriter.h"

namespace {

constexpr int kTextBlockKeys = 4;

// The key of a block flag (1, 2, 4, 8 for blocks 1 to 4); 0 for any other.
int KeyOfFlag(int flag) {
  for (int key = 1; key <= kTextBlockKeys; ++key) {
    // Flag 8 matches at key 4 (1 << 3); a combination such as 3 matches no key, so Run refuses it.
    if (flag == (1 << (key - 1))) return key;
  }
  return 0;
}

}  // namespace

int CCompositeTextCommand::Run(uint8_t* record) const {
  const int key = KeyOfFlag(blockFlag_);
  if (key == 0) return kRefused;
  const std::vector<uint8_t> bytes(text_.begin(), text_.end());
  switch (GroupNameWriter::WriteTextBlock(store_, record, key, bytes)) {
    case GroupNameWriter::BlockResult::kWritten:
      return kWritten;
    case GroupNameWriter::BlockResult::kTooLargeText:
      return kTooLargeText;
    case GroupNameWriter::BlockResult::kTooLarge:
      return kTooLarge;
    default:
      return kRefused;
  }
}
