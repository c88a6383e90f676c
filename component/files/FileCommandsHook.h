// The way from the document's file members to the document file commands.
// The commands read and write the whole document through the native file,
// which sits above the document control: the control reaches them through
// the runner the native file library installs when it is linked in.
#pragma once

#include "shared/ScriptValue.h"

class CDravDoc;

enum class FileMember {
  kLoad,
  kLoadCopy,
  kLoadFormat,
  kInsertDocumentOverlap,
  kInsertDocumentPage,
  kInsertDocumentText,
  kInsertReferFig,
  kSaveAs,
  kSaveCopyAs,
  kSave,
  kSaveArea,
  kSavePage,
  kSaveText,
  kSaveReferFig,
  kReplaceDocumentInformation,
  kReleaseDocumentHandle,
  kSaveBackUp,
};

using FileMemberRunner = void (*)(CDravDoc& document, FileMember member, shared::ArgFrame* frame,
                                  shared::ScriptValue* result);

void SetFileMemberRunner(FileMemberRunner runner);
// Runs the member's command. Without a runner (a program that links the
// control but not its files) a save fails with 0x2020CE8 and every other
// member (loads, inserts, the file binding's) with 0x2020CE7.
void RunFileMember(CDravDoc& document, FileMember member, shared::ArgFrame* frame,
                   shared::ScriptValue* result);
