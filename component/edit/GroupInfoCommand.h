// The edit command that writes a group name, a group text, a figure macro
// and an edit macro into every selected figure; a value not given is left
// as the figure has it.
//
// Not built yet: waits for the group-information writing of the edit
// commands. Until then it is a CNotAvailableEditCommand that keeps its
// values.
#pragma once

#include <optional>
#include <string>

#include "edit/NotAvailableEditCommand.h"

struct GroupInfoValues {
  std::optional<std::string> groupName;
  std::optional<std::string> groupText;
  std::optional<std::string> figureMacro;
  std::optional<std::string> editMacro;
};

class CGroupInfoCommand : public CNotAvailableEditCommand {
 public:
  CGroupInfoCommand(CDravDoc* document, GroupInfoValues values)
      : CNotAvailableEditCommand(document), values_(std::move(values)) {}
  const GroupInfoValues& GetValues() const { return values_; }

 private:
  GroupInfoValues values_;
};
