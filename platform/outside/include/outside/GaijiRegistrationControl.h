// The stand-in of the outside external-character registration control
// {759D2B23-0852-11CF-9715-0020AFD806F4} that the registration dialogs
// host, over a table of fonts, faces and registrations the test fills.
//
// Members by dispatch id (GaijiControlMembers.h):
// - 1 the number of fonts, 2 the number of faces.
// - 3 (mode) prepares: 0 standard (slot 0 only), 1 extended (slots 1-3);
//   TRUE for those modes.
// - 4 (font), 6 (face): the name, empty outside the table.
// - 5 (font, slot): what is registered, empty for nothing.
// - 7 (name, font, slot) registers, 8 (font, slot) removes: TRUE when the
//   font and slot are valid for the prepared mode (and, for 7, the name is
//   not empty), FALSE otherwise and always while refuseChanges is set.
// - 9 writes the registrations (committed becomes the working table):
//   TRUE.
// Each call's dispatch id is noted in order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/Dispatch.h"
#include "outside/GaijiControlMembers.h"

namespace outside {

struct GaijiRegistrationTable {
  std::vector<std::u16string> fonts;  // font n is fonts[n - 1]
  std::vector<std::u16string> faces;
  // By (font, slot): the working registrations and those last written.
  std::map<std::pair<long, long>, std::u16string> registered;
  std::map<std::pair<long, long>, std::u16string> committed;
  bool refuseChanges = false;
  std::vector<DISPID> calls;
};

// Registers the control's class in this process for the object's life;
// every control made works on table.
class GaijiRegistrationControlClass {
 public:
  explicit GaijiRegistrationControlClass(GaijiRegistrationTable& table);
  ~GaijiRegistrationControlClass();
  GaijiRegistrationControlClass(const GaijiRegistrationControlClass&) = delete;
  GaijiRegistrationControlClass& operator=(const GaijiRegistrationControlClass&) = delete;

 private:
  class Factory;
  DWORD cookie_ = 0;
};

}  // namespace outside
