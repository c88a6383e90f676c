// The fuzz target of text frames' stored data from document files: the
// input is a frame's whole data area (its first 72 bytes the frame's
// record), read into an editor's blocks; text that reads is laid out and
// written back into a store, and what was written must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TestSupport.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/PageSetRecord.h"
#include "text/StoreTextFrameEditor.h"

namespace {

constexpr int kRecordBytes = 72;
constexpr int kPage = 1;

struct Store {
  Store() {
    // The run's own folder, and with it the leak checker's suppressions of
    // fontconfig's start-up.
    testsupport::MakeTempRoot();
    store = FdmCreateStore();
    FdmCreatePageSet(store, reinterpret_cast<FDMPAGESET*>(&pageSet), 3, 0);
  }
  HFDM store;
  shared::PageSetRecord pageSet{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kRecordBytes) return 0;
  static Store s;
  CStoreTextFrameEditor editor(nullptr, s.store, &s.pageSet);
  editor.SetPageSlot(kPage);
  if (editor.LoadFrameTextFrom(data, data, size) != 0) return 0;
  try {
    editor.Reflow(1, 0, editor.CharCount() + 1, 0);
    if (editor.StoreFrameText(0) == 0) {
      if (editor.ReadFrameRecordAt(0, kPage) != 1 || editor.LoadFrameText() != 0) std::abort();
    }
  } catch (const CSprException&) {
    SprClearErrorState();
  }
  FdmClearPage(s.store, reinterpret_cast<const FDMPAGESET*>(&s.pageSet), kPage);
  return 0;
}
