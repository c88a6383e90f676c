/*
 * Moves the page set's figures between the document's figure store and a storage, and copies
 * files. Both directions check the storage and the tag, convert the page set record to the
 * library's form and return the result of one library call. They pass the same form and part
 * constants, so a change to one side needs the same change on the other.
 */
#include "files/DocFileTool.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "figures/FigureDocument.h"
#include "geometry/PlaneMasks.h"
#include "bwvda/VdaFigures.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "win/Files.h"
#include "win/Paths.h"

namespace {

bool IsNativeVersionTag(const char16_t* tag) {
  if (!tag) return false;
  const std::u16string_view text(tag);
  // The match is exact, letter case included: "dravikv9.0" is refused, although EqualVersionTag
  // would accept it.
  return text == CDocFileTool::kVersionTag || text == CDocFileTool::kOlderVersionTag;
}

}  // namespace

int CDocFileTool::WriteNativeDocument(IStorage* storage, const shared::PageSetRecord& pageSet,
                                      const char16_t* versionTag, uint32_t) {
  if (!storage || !IsNativeVersionTag(versionTag)) return 0;
  const FDMPAGESET set = ToStorePageSet(pageSet);
  return VdaWriteFiguresToStorage(storage, kVdaStorageFigureForm, document_->FigureStore(), &set,
                                  kVdaWholeFigureParts);
}

int CDocFileTool::ReadNativeDocument(IStorage* storage, const char16_t* versionTag, uint32_t parts,
                                     const shared::PageSetRecord& pageSet) {
  if (!storage || !IsNativeVersionTag(versionTag)) return 0;
  // Every whole-figure bit must be set, while further bits are ignored: 0x1000F passes.
  if ((parts & kVdaWholeFigureParts) != kVdaWholeFigureParts) return 0;
  const FDMPAGESET set = ToStorePageSet(pageSet);
  return VdaReadFiguresFromStorage(storage, kVdaStorageFigureForm, document_->FigureStore(), &set,
                                   kVdaWholeFigureParts);
}

int CDocFileTool::CopyFileReplacing(const char16_t* from, const char16_t* to) {
  return from && to && CopyFileW(from, to, FALSE) ? 1 : 0;
}
