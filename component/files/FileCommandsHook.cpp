/*
 * Keeps one runner for the whole process and hands each file member to it, raising a load or save
 * error while none is set.
 */
#include "files/FileCommandsHook.h"

#include "files/FileCommandRules.h"
#include "shared/DocumentError.h"

namespace {

FileMemberRunner& Runner() {
  static FileMemberRunner runner = nullptr;
  return runner;
}

}  // namespace

void SetFileMemberRunner(FileMemberRunner runner) { Runner() = runner; }

void RunFileMember(CDravDoc& document, FileMember member, shared::ArgFrame* frame,
                   shared::ScriptValue* result) {
  if (!Runner()) {
    // Relies on kSaveAs through kSaveReferFig staying contiguous in the enum; kSaveBackUp stands
    // apart.
    const bool saves = (member >= FileMember::kSaveAs && member <= FileMember::kSaveReferFig) ||
                       member == FileMember::kSaveBackUp;
    ThrowDocumentError(saves ? file_rules::kErrSaveFailed : file_rules::kErrLoadFailed);
  }
  Runner()(document, member, frame, result);
}
