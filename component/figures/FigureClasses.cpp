#include "FigureClasses.h"

#include "shared/FigureKind.h"

using shared::FigureKind;

IMPLEMENT_DYNAMIC(CFigureObject, CObject)

#define BW_IMPLEMENT_INLINE_FIGURE(class_name, kind) \
  IMPLEMENT_DYNAMIC(class_name, CFigureObject)       \
  class_name::class_name() { InitRecord(static_cast<int>(FigureKind::kind)); }

BW_IMPLEMENT_INLINE_FIGURE(CPasteFrameFigure, PasteFrame)

#undef BW_IMPLEMENT_INLINE_FIGURE

bool CAllocatedRecordFigure::ReserveRecord(int32_t length, int exact) {
  if (length < 0 || static_cast<uint32_t>(length) > kCompositeRecordCapacity) return false;
  const auto size = static_cast<size_t>(length);
  if ((exact & 1) != 0 || size > record_.size()) record_.resize(size);
  return true;
}
