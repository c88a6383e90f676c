/*
 * Resizes a figure's allocated record up to 28000 bytes, which can invalidate pointers GetRecord
 * gave out earlier.
 */
#include "figures/FigureClasses.h"

IMPLEMENT_DYNAMIC(CFigureObject, CObject)

bool CAllocatedRecordFigure::ReserveRecord(int32_t length, int exact) {
  if (length < 0 || static_cast<uint32_t>(length) > kCompositeRecordCapacity) return false;
  const auto size = static_cast<size_t>(length);
  if ((exact & 1) != 0 || size > record_.size()) record_.resize(size);
  return true;
}
