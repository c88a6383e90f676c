/*
 * Keeps a path as child 0 of a composite and describes it in a parameter block. A layout works on
 * a copy of the path, restyles that copy, adds it as the child and then stores the block. Moving
 * an end or replacing the path goes through the same storing step, so the handles in the block
 * follow the child.
 */
#include "figures/RoadLineFigure.h"

#include <algorithm>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigurePieces.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CRoadLineFigure, CLineSpecialFigure)

namespace {

constexpr int kRoadBlockHead = 40;

}  // namespace

int CRoadLineFigure::StoreParameters() {
  const int handles = PathLine() ? 2 : 0;
  SpecialFigureParameterBlock block(kRoadBlockHead +
                                    SpecialFigureParameterBlock::kHandleBytes * handles);
  block.SetKind(kKind);
  if (handles) {
    // The handles are ratios of the box spanned by the two ends, so they must be worked out again
    // whenever an end moves.
    const FDMRECT span = NormalizeRect(PathEnd(0), PathEnd(1));
    block.SetHandleCount(handles);
    for (int end = 0; end < handles; ++end) block.SetHandle(end, PointToRatio(span, PathEnd(end)));
  }
  if (!WriteBlock(block)) {
    if (IFigureDocument* document = Document()) document->RaiseLastStoreError();
    return 0;
  }
  GetFrame();
  return 1;
}

void CRoadLineFigure::MoveShapeHandle(FDMPOINT point, int index) {
  if (!PathLine()) return;
  // Index 1 moves the second end and any other index the first; the opposite end is passed back
  // unchanged.
  figures::SetLinePiece(GetChild(0), index == 1 ? PathEnd(0) : point,
                        index == 1 ? point : PathEnd(1));
  StoreParameters();
}

int CRoadLineFigure::LayoutRoad(const uint8_t* path, double widthMm, uint32_t colour, int style,
                                const uint8_t* userStyle) {
  std::vector<uint8_t> line = PathCopy(path, widthMm, colour);
  if (line.empty()) return 0;
  BeginLayout(path);
  if (style >= kUserStyle && style <= kLastPlainStyle) {
    // The old user style block goes first, for a plain style and a new user style alike; style 0
    // without userStyle stops here. Style -1 is outside the range and skips all of this.
    RemoveUserLineStyleBlock(line.data());
    if (style != kUserStyle) {
      SetRecordLineStyle(line.data(), style);
    } else if (userStyle) {
      // The length is checked before the style block is added and before the copy becomes a child.
      if (uint32_t{shared::ReadU16LE(line.data() + figures::kLengthAt)} +
              figures::kUserLineStyleBytes >
          shared::kMaxSimpleFigureBytes) {
        ThrowDocumentError(kLineTooLong);
      }
      CBorder user;
      user.m_color = CBorder::kMixedColor;
      user.m_weight = CBorder::kMixedWeight;
      user.m_lineStyle = kUserStyle;
      std::copy_n(userStyle, figures::kUserLineStyleBytes, user.m_userLineStyle);
      CFigureObject::ApplyBorderToRecord(line.data(), &user);
    }
  }
  if (!AddChild(line.data(), 0, 0, 1)) return 0;
  return StoreParameters();
}

int CRoadLineFigure::ReplaceRoadPath(const uint8_t* path) {
  // The path is copied before ResetRecord, so it may lie inside this figure's own record. The old
  // record is saved too, as the attached blocks are taken from it after the new layout.
  const std::vector<uint8_t> newPath = PathCopy(path, -1, kFirstUnsetColour);
  if (newPath.empty()) return 0;
  const std::vector<uint8_t> saved = SavedRecord();
  ResetRecord();
  const int result = LayoutRoad(newPath.data(), -1, kFirstUnsetColour, kKeepStyle, nullptr);
  if (result) CopyAttachedBlocks(saved.data(), kCarriedBlocks);
  return result;
}
