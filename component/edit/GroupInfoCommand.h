// The edit command that writes a group name, a group text, a figure macro
// and an edit macro into every selected figure; a value not given is left
// as the figure has it.
//
// Least form (CLeastEditCommand): the command keeps its values; the writing
// comes with the edit commands.
#pragma once

#include <optional>
#include <string>

#include "edit/LeastEditCommand.h"

struct GroupInfoValues {
  std::optional<std::string> groupName;
  std::optional<std::string> groupText;
  std::optional<std::string> figureMacro;
  std::optional<std::string> editMacro;
};

class CGroupInfoCommand : public CLeastEditCommand {
 public:
  CGroupInfoCommand(CDravDoc* document, GroupInfoValues values)
      : CLeastEditCommand(document), values_(std::move(values)) {}
  const GroupInfoValues& GetValues() const { return values_; }

 private:
  GroupInfoValues values_;
};
