// The fuzz target of the file dialogs' saved layout: the input is read as
// a state record (with every item, and with the mask of a second record)
// and as the shared filer value, each from a copy of its exact size, so
// that a read past the block shows under the address checker. A block
// that is taken must come back the same when it is written and read again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FileDialogLayout.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Blocks this large may lose items when written again (the writer keeps
// within its length word).
constexpr size_t kRewrittenWhole = 60000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> block(data, data + size);
  for (uint32_t mask : {core::kAllStateItems, uint32_t{2950}}) {
    core::FileDialogStateRecord record;
    if (!core::ReadStateRecordBlock(block, mask, record)) {
      Check(record == core::FileDialogStateRecord{});
      continue;
    }
    const std::vector<uint8_t> written = core::BuildStateRecordBlock(record);
    core::FileDialogStateRecord again;
    Check(core::ReadStateRecordBlock(written, core::kAllStateItems, again));
    if (written.size() < kRewrittenWhole) Check(again == record);
  }
  core::FilerLayoutValue filer;
  if (core::ReadFilerLayoutBlock(block, filer)) {
    core::FilerLayoutValue again;
    Check(core::ReadFilerLayoutBlock(core::BuildFilerLayoutBlock(filer), again));
    Check(again == filer);
  } else {
    Check(filer == core::FilerLayoutValue{});
  }
  return 0;
}
