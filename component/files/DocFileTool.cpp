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
  return text == CDocFileTool::kVersionTag || text == CDocFileTool::kOlderVersionTag;
}

}  // namespace

void CDocFileTool::Load(shared::ArgFrame* frame, shared::ScriptValue*) { LoadNamedFile(frame); }

void CDocFileTool::XbwLoad(shared::ArgFrame* frame, shared::ScriptValue*) { LoadNamedFile(frame); }

void CDocFileTool::LoadNamedFile(shared::ArgFrame* frame) {
  if (frame->PeekArg(0).IsMissing()) ThrowDocumentError(kErrNoFileName);
  shared::CScriptString name;
  frame->GetStringArg(0, name);
  const std::optional<std::string> path = win::LinuxPathFromWindows(name.View());
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) {
    ThrowDocumentError(kErrFileNotFound);
  }
  ThrowDocumentError(kErrCannotRead);
}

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
  if ((parts & kVdaWholeFigureParts) != kVdaWholeFigureParts) return 0;
  const FDMPAGESET set = ToStorePageSet(pageSet);
  return VdaReadFiguresFromStorage(storage, kVdaStorageFigureForm, document_->FigureStore(), &set,
                                   kVdaWholeFigureParts);
}

int CDocFileTool::CopyFileReplacing(const char16_t* from, const char16_t* to) {
  return from && to && CopyFileW(from, to, FALSE) ? 1 : 0;
}
