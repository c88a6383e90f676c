// The edit commands that replace or re-style the selected figures for the
// core's replace dialogs and its settings application: each is built on
// the stack with the document and its own arguments, runs once on the
// working selection (through the selection manager, or by its own run) and
// is destroyed at the end of the call.
//
// This holds what the document access object relies on: which command a
// request builds and with which arguments.
// Not built yet: waits for the replace commands (the replacement of the
// figures and its undo step). Until then every command refuses its targets
// quietly (its result word stays 0), so its caller reports the failure and
// the document stays unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "edit/EditCommand.h"

enum class ReplaceCommandKind {
  kImage,
  kReference,
  kPart,
  kPoint,
  kShape,
  kCircle,
  kSpecialFigure,
  kText,
  kApplySettings,
  kDirectSettings,
};

class ReplaceSelectionCommand : public CEditCommand {
 public:
  static constexpr size_t kMaxArguments = 3;

  ReplaceSelectionCommand(CDravDoc* document, ReplaceCommandKind kind,
                          std::array<int32_t, kMaxArguments> arguments = {})
      : CEditCommand(document), kind_(kind), arguments_(arguments) {}

  ReplaceCommandKind GetKind() const { return kind_; }
  int32_t GetArgument(size_t index) const { return arguments_[index]; }

  // The change on the working selection with the argument record (or
  // null); nonzero when the figures were changed.
  int Execute(void* record) override;
  // The direct run of the settings application, without the selection
  // manager.
  bool Run(void* record) { return Execute(record) != 0; }

  // Until the replacement exists the run refuses before it opens an undo
  // group.
  int CheckTargets() override { return 0; }

 private:
  ReplaceCommandKind kind_;
  std::array<int32_t, kMaxArguments> arguments_;
};

// The command that replaces the selection by a figure of the core's figure
// kind, and its argument: kind 1 a point; 2, 3, 5, 6 and 10 to 20 a shape of
// that kind; 4 a circle; 7, 8 and 9 the special figures of shape codes 5, 6
// and 8. None for any other kind.
struct FigureReplacement {
  ReplaceCommandKind kind;
  int32_t argument;
};
std::optional<FigureReplacement> FigureReplacementFor(int32_t figureKind);
