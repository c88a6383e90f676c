#include "DocFileTool.h"

#include <filesystem>
#include <string>

#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "win/Paths.h"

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
