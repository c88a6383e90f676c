/*
 * Turns a bracket's drawn kind and type into an orientation and stores it as the block's rotation,
 * beside the handles that the subclass supplies through SetBlockHandles.
 */
#include "figures/SingleBracketBase.h"

#include "figures/SpecialFigurePieces.h"

IMPLEMENT_DYNAMIC(CSingleBracketBase, CSpecialFigure)

int32_t CSingleBracketBase::Orientation() const {
  return figures::BracketOrientation(bracketType_, kind_ == storedKind_ + 1);
}

int CSingleBracketBase::StoreParameters() {
  figures::SpecialFigureParameterBlock block(blockBytes_);
  block.SetKind(storedKind_);
  block.SetRotation(Orientation());
  SetBlockHandles(&block);
  return WriteBlock(block) ? 1 : 0;
}

int CSingleBracketBase::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  // The flip sign keeps the shift on the same side of a mirrored bracket.
  if (*count > 0) (*out)[0].x -= offset * GetFlipX();
  return 1;
}
