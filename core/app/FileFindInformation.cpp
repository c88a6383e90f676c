#include "FileFindInformation.h"

#include "bwpre/Record.h"

namespace core {

namespace {

shared::ScriptValue& Information() {
  static shared::ScriptValue information;
  return information;
}

}  // namespace

const shared::ScriptValue& FileFindInformation() { return Information(); }

void ReleaseFileFindInformation() {
  Information().Clear();
  Information().SetEmpty();
}

void DravSetCFindInformation(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::OwnedScriptValue given;
  frame->CopyArg(0, given);
  ReleaseFileFindInformation();
  if (SprTypeOf(given.tag) != kSprTypeRecord) return;
  SprArrayCopy(&Information(), &given);
}

}  // namespace core
