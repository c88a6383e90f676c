#include "edit/ReplaceSelectionCommands.h"

namespace {

struct FigureKindRange {
  int32_t first;
  int32_t last;
  ReplaceCommandKind command;
};

constexpr FigureKindRange kFigureReplacements[] = {
    {1, 1, ReplaceCommandKind::kPoint},         {2, 3, ReplaceCommandKind::kShape},
    {4, 4, ReplaceCommandKind::kCircle},        {5, 6, ReplaceCommandKind::kShape},
    {7, 9, ReplaceCommandKind::kSpecialFigure}, {10, 20, ReplaceCommandKind::kShape},
};

// The special-figure shape codes of figure kinds 7, 8 and 9.
constexpr int32_t kFirstSpecialFigureKind = 7;
constexpr int32_t kSpecialFigureShapes[] = {5, 6, 8};

}  // namespace

int ReplaceSelectionCommand::Execute(void*) { return 0; }

std::optional<FigureReplacement> FigureReplacementFor(int32_t figureKind) {
  for (const FigureKindRange& range : kFigureReplacements) {
    if (figureKind < range.first || figureKind > range.last) continue;
    if (range.command == ReplaceCommandKind::kSpecialFigure) {
      return FigureReplacement{range.command,
                               kSpecialFigureShapes[figureKind - kFirstSpecialFigureKind]};
    }
    const bool takesKind = range.command == ReplaceCommandKind::kShape;
    return FigureReplacement{range.command, takesKind ? figureKind : 0};
  }
  return std::nullopt;
}
