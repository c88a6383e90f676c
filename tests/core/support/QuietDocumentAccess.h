// The drawing component's document access object as a test's stand-in:
// it lives as long as the test holds it (the reference counts never free
// it), answers no other interface, and every call answers 0 until the
// test's own class overrides the calls it watches.
#pragma once

#include "shared/DocumentAccess.h"

namespace coretest {

class QuietDocumentAccess : public IDocumentAccess {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetByCode(LONG, void*) override { return 0; }
  HRESULT SetByCode(LONG, void*) override { return 0; }
  HRESULT ExecuteByCode(LONG, void*, void*) override { return 0; }
  HRESULT ReplaceWithImage(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithReference(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithText(void*) override { return 0; }
  HRESULT ReplaceWithFigure(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithPart(LONG, LONG) override { return 0; }

 protected:
  ~QuietDocumentAccess() = default;
};

}  // namespace coretest
