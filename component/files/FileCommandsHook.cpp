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
    ThrowDocumentError(member < FileMember::kSaveAs ? file_rules::kErrLoadFailed
                                                    : file_rules::kErrSaveFailed);
  }
  Runner()(document, member, frame, result);
}
