// The insertable classes of the object-frame sheet: a registry scan that
// puts each insertable class into the first list of the sheet's page,
// leaving out the application's own documents.
#pragma once

#include <string>
#include <vector>

#include "OleRegistry.h"
#include "win/WinTypes.h"

namespace core {

// The sheet page that receives the classes: its lists in the page's order
// (list boxes; the first one is filled).
struct CObjectClassPage {
  std::vector<HWND> lists;
};

class CObjectClassCollector : public CBxOleRegistry {
 public:
  // The page filled by the scan; none (the default) makes the scan add
  // nothing.
  void SetOwnerPage(CObjectClassPage* page) { ownerPage_ = page; }

  // Adds the class under its display name, cut to the 256 bytes of the
  // system code page without splitting a character, with a 16-byte copy of
  // its class id (task memory) as the item's data. Classes without a
  // ProgID and those whose ProgID begins with "DRAVIK.Document" are left
  // out.
  void OnInsertableClass(REFCLSID clsid, LPCWSTR name) override;

 private:
  CObjectClassPage* ownerPage_ = nullptr;
};

// Empties a list the collector filled, giving back each item's class id.
void EmptyObjectClassList(HWND list);

// The display name as the list shows it: converted to the system code
// page, at most maxBytes bytes (the terminator included) of whole
// characters.
std::u16string CutDisplayName(const std::u16string& name, size_t maxBytes);

}  // namespace core
