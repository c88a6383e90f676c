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

void DravSetCFindInformation(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::OwnedScriptValue given;
  frame->CopyArg(0, given);
  ReleaseFileFindInformation();
  const uint32_t type = SprTypeOf(given.tag);
  int32_t answer = 0;
  if (type == kSprTypeRecord) {
    // The run time's array copy answers nothing (it raises its errors), so
    // a copied record answers 0.
    SprArrayCopy(&Information(), &given);
  } else if (type != kSprTypeEmpty) {
    answer = static_cast<int32_t>(type) - static_cast<int32_t>(kSprTypeRecord);
  }
  if (result) result->SetLong(answer);
}

}  // namespace core
