// CDocFileTool: the document's file tool, through which the file members
// load the document. Its loads take the member's arguments (FileName,
// Password, FilePlane, InputPlane, Form, Forced, mode) and its result.
//
// Reading the native document format comes with the file code. Until then
// the tool checks the request as the loader does and refuses what it
// cannot read: a missing FileName raises 0x2020BEC, a file that does not
// exist 0x2020CC9 (the storage's "file not found"), and an existing file
// 0x2020CF1 (the storage's "cannot be read").
#pragma once

#include "shared/DocumentErrorCode.h"
#include "shared/ScriptValue.h"

class CDocFileTool {
 public:
  static constexpr shared::DocumentErrorCode kErrNoFileName = 0x2020BEC;
  static constexpr shared::DocumentErrorCode kErrFileNotFound = 0x2020CC9;
  static constexpr shared::DocumentErrorCode kErrCannotRead = 0x2020CF1;

  explicit CDocFileTool(void* document) : document_(document) {}

  void Load(shared::ArgFrame* frame, shared::ScriptValue* result);
  void XbwLoad(shared::ArgFrame* frame, shared::ScriptValue* result);

  void* GetDocument() const { return document_; }

 private:
  void LoadNamedFile(shared::ArgFrame* frame);

  void* document_;
};
