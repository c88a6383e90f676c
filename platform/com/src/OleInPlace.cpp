/*
 * Keeps a shared menu and a copy of its group widths behind one handle, from
 * OleCreateMenuDescriptor until OleDestroyMenuDescriptor.
 */
#include "com/OleInPlace.h"

#include "win/Menu.h"

struct OleMenuDescriptor {
  HMENU shared;
  OLEMENUGROUPWIDTHS widths;
};

HOLEMENU OleCreateMenuDescriptor(HMENU shared, LPOLEMENUGROUPWIDTHS widths) {
  if (!shared || !widths || !IsMenu(shared)) return nullptr;
  return new OleMenuDescriptor{shared, *widths};
}

HRESULT OleDestroyMenuDescriptor(HOLEMENU descriptor) {
  // Frees the descriptor but not the menu; null is allowed.
  delete descriptor;
  return S_OK;
}

bool BwOleMenuDescriptorWidths(HOLEMENU descriptor, OLEMENUGROUPWIDTHS* widths) {
  if (!descriptor || !widths) return false;
  *widths = descriptor->widths;
  return true;
}
