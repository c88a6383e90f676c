// What the numbered macro command tests share: a document made as the
// application makes one, and the document error an action raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/DravDoc.h"
#include "commands/MacroCommandSet.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"

// The macro environment's record and figure data classes, registered once
// for every test of the program.
inline const bool kMacroValueClassesRegistered = SUCCEEDED(RegisterMacroValueClasses());

struct MacroTestDocumentRelease {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using MacroTestDocument = std::unique_ptr<CDravDoc, MacroTestDocumentRelease>;

inline MacroTestDocument NewMacroTestDocument() {
  MacroTestDocument doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

inline CMacroCommandSet* MacroCommandsOf(CDravDoc* doc) {
  return dynamic_cast<CMacroCommandSet*>(doc->GetMacroCommandSet());
}

// A new figure data object holding a copy of the record; the caller owns it.
inline IScriptObject* NewFigureDataOf(const std::vector<uint8_t>& record) {
  IScriptObject* object = NewFigureDataObject();
  void* found = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IFigureDataRecord, &found), S_OK);
  auto* data = static_cast<IFigureDataRecord*>(found);
  EXPECT_EQ(data->CopyRecordIn(record.data(), static_cast<uint32_t>(record.size())), S_OK);
  data->Release();
  return object;
}

// The document error code the action raised; 0 when it raised none.
inline uint32_t MacroRaised(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}
