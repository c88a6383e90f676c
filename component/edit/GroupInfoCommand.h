// The edit command that writes a group name, a group text, a figure macro
// and an edit macro into every selected figure (component method 6070, the
// macro commands and the composites' own members); a value not given is
// left as the figure has it, an empty one removes its block. A plain
// figure is wrapped in a composite of one child to carry the blocks, and
// becomes the plain figure again when the last block goes. A reference
// figure passes the values to the figure it refers to.
// The run offers the record of category 8 holding the four values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edit/EditCommand.h"

struct GroupInfoValues {
  std::optional<std::string> groupName;
  std::optional<std::string> groupText;
  std::optional<std::string> figureMacro;
  std::optional<std::string> editMacro;
};

class CGroupInfoCommand : public CEditCommand {
 public:
  // A name or text with more than one figure selected.
  static constexpr shared::DocumentErrorCode kOneFigureOnlyError = 0x2020B35;
  static constexpr shared::DocumentErrorCode kFigureTooLargeError = 0x2020CA9;
  static constexpr shared::DocumentErrorCode kNoRoomForTextError = 0x2020B3D;
  static constexpr shared::DocumentErrorCode kNoRoomError = 0x2020C2A;
  // A referred figure's name may not be empty, nor another's name.
  static constexpr shared::DocumentErrorCode kEmptyReferenceNameError = 0x2020C2B;
  static constexpr shared::DocumentErrorCode kNameTakenError = 0x2020C29;
  // Shown after the run when figures were skipped for their size, and
  // when frames were skipped.
  static constexpr int32_t kSkippedForSizeMessage = 0x2020FE6;
  static constexpr int32_t kSkippedFramesMessage = 0x2020D65;
  // The one value the second constructor sets: name, text, figure macro,
  // edit macro.
  static constexpr int kNameValue = 1;
  static constexpr int kTextValue = 2;
  static constexpr int kFigureMacroValue = 4;
  static constexpr int kEditMacroValue = 8;
  static constexpr int kRedrawNothing = 4;

  CGroupInfoCommand(CDravDoc* document, GroupInfoValues values)
      : CEditCommand(document), values_(std::move(values)) {}
  CGroupInfoCommand(CDravDoc* document, std::string value, int which);
  const GroupInfoValues& GetValues() const { return values_; }

  // Nothing given ends the run quietly; a name or text for more than one
  // figure raises 0x2020B35.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawNothing; }
  // argument non-null: figures too large to carry the blocks are skipped
  // instead of raising 0x2020CA9.
  int Execute(void* argument) override;
  void BeginUndoGroup(void* argument) override;

 private:
  // The values written into a composite record (grown to 28000 bytes).
  void WriteValues(std::vector<uint8_t>& composite) const;
  // The checks of a new name for a referred figure.
  void CheckReferenceName(const std::vector<uint8_t>& referred) const;

  GroupInfoValues values_;
};
