// The edit commands of the core's replace dialogs and its settings
// application that are not built yet: the replacement by the figures of a
// part and by new text, and the application of a settings record. Each is
// built on the stack with the document and its own arguments, runs once on
// the working selection (through the selection manager, or by its own run)
// and is destroyed at the end of the call.
//
// Not built yet: waits for the part pages, the text replacement and the
// settings application. Until then every command refuses its targets
// quietly (its result word stays 0), so its caller reports the failure and
// the document stays unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "edit/EditCommand.h"

enum class ReplaceCommandKind {
  kPart,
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
