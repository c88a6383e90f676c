#include "ImageControls.h"

#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Paint.h"

namespace {

// Sources above 16 bits are memory blocks; below, resource identifiers.
bool IsBlockSource(uintptr_t source) { return source > 0xFFFF; }

}  // namespace

void BxImageEntry::Release() {
  if (owned && object) DeleteObject(object);
  if (IsBlockSource(source)) GlobalFree(reinterpret_cast<HGLOBAL>(source));
  *this = BxImageEntry{};
}

// ---- the multi-bitmap label ----

BWMultiBitmapLabel10::~BWMultiBitmapLabel10() { RemoveAllImages(FALSE); }

void BWMultiBitmapLabel10::AddImage(HGDIOBJ object, bool owned, uintptr_t source) {
  images_.push_back({object, owned ? 1u : 0u, source});
  count_ = static_cast<int>(images_.size());
}

BOOL BWMultiBitmapLabel10::RemoveAllImages(BOOL repaint) {
  for (BxImageEntry& entry : images_) entry.Release();
  images_.clear();
  count_ = 0;
  shown_ = 1;
  if (repaint && GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

BOOL BWMultiBitmapLabel10::ShowImage(int number) {
  if (number < 1 || number > count_) return FALSE;
  shown_ = number;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

// ---- the bitmap button ----

BWBitmapButton10::~BWBitmapButton10() { ReleaseImages(); }

void BWBitmapButton10::SetImage(int state, HGDIOBJ object, bool owned, uintptr_t source) {
  if (state < 0 || state > 3) return;
  ReleaseImage(state);
  images_[static_cast<size_t>(state)] = {object, owned ? 1u : 0u, source};
}

HGDIOBJ BWBitmapButton10::Image(int state) const {
  return state < 0 || state > 3 ? nullptr : images_[static_cast<size_t>(state)].object;
}

void BWBitmapButton10::ReleaseImage(int state) {
  if (state < 0 || state > 3) return;
  images_[static_cast<size_t>(state)].Release();
}

void BWBitmapButton10::ReleaseImages() {
  for (int state = 0; state < 4; ++state) ReleaseImage(state);
}
