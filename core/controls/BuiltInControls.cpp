/*
 * Serves the icon display's numbered properties and owns its metafile picture. A write stores the
 * value, drops the picture if it depends on that value, and repaints when there is a window. A
 * number not handled here answers DISP_E_MEMBERNOTFOUND, on which the base class turns to the
 * stock properties.
 */
#include "BuiltInControls.h"

#include "com/DataObject.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "win/Paint.h"

HRESULT BWDispIcon10::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case 1:
      *value = BxLongVariant(labelShown);
      return S_OK;
    case 2:
      *value = BxTextVariant(labelText);
      return S_OK;
    case 3:
      *value = BxTextVariant(iconFile);
      return S_OK;
    case 4:
      *value = BxLongVariant(iconIndex);
      return S_OK;
    case 6:
      *value = BxLongVariant(value6);
      return S_OK;
    case 9:
      // A copy of the picture the caller owns; null while there is none.
      VariantInit(value);
      value->vt = VT_BYREF;
      value->byref = picture ? OleDuplicateData(picture, CF_METAFILEPICT, 0) : nullptr;
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

BWDispIcon10::~BWDispIcon10() { ReleasePicture(); }

// The block only refers to the metafile, so freeing the block alone would leak it: the metafile
// goes first, while the block is locked. Clearing the handle lets the destructor run after an
// earlier release without freeing twice.
void BWDispIcon10::ReleasePicture() {
  if (!picture) return;
  if (auto* held = static_cast<METAFILEPICT*>(GlobalLock(picture))) {
    if (held->hMF) DeleteMetaFile(held->hMF);
    GlobalUnlock(picture);
  }
  GlobalFree(picture);
  picture = nullptr;
}

void BWDispIcon10::RebuildPicture() { ReleasePicture(); }

HRESULT BWDispIcon10::PutOwnProperty(DISPID id, const VARIANT& value) {
  auto changed = [this](bool rebuild) {
    if (rebuild) RebuildPicture();
    if (GetSafeHwnd()) Invalidate(TRUE);
    return S_OK;
  };
  switch (id) {
    case 1: {
      const LONG shown = BxVariantLong(value);
      if (shown == labelShown) return S_OK;
      labelShown = shown;
      return changed(true);
    }
    case 2:
      // Stored and rebuilt even when equal.
      labelText = BxVariantText(value);
      return changed(true);
    case 3:
      iconFile = BxVariantText(value);
      return changed(true);
    case 4: {
      const LONG index = BxVariantLong(value);
      if (index == iconIndex) return S_OK;
      iconIndex = index;
      return changed(true);
    }
    // The picture is not made from this value, so it is kept and the control only repaints.
    case 6: {
      const LONG shown = BxVariantLong(value);
      if (shown == value6) return S_OK;
      value6 = shown;
      return changed(false);
    }
    // Number 9 ends here as well: the picture can be read but not put.
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}
