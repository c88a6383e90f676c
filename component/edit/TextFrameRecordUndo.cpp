#include "edit/TextFrameRecordUndo.h"

#include <new>

int CTextFrameRecordUndo::Attach(CDravDoc* document) {
  if (!given_) return 1;
  return CSavedFiguresBeforeAfterUndo::Attach(document);
}

int CTextFrameRecordUndo::SaveBefore(CDravDoc* document) {
  if (!given_) return CSavedFiguresBeforeAfterUndo::SaveBefore(document);
  const std::vector<uint8_t>* given = given_;
  given_ = nullptr;
  // The image is the one figure the edit changed; any other state is read
  // from the store as the base reads it.
  if (GetStateCount(kBefore) != 1) return CSavedFiguresBeforeAfterUndo::SaveBefore(document);
  try {
    before_.emplace(static_cast<size_t>(GetStateCount(kBefore)));
    (*before_)[0] = *given;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}
