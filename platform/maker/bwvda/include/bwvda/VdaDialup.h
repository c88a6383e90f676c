// The data-container library's list of the dial-up connections that are
// up now. This system keeps no dial-up lines of its own: the list is the
// one a test sets (BwVdaSetDialupConnections), empty until then.
//
// - VdaGetDialupConnections(mode, &list, &count) answers a copy of the
//   set list in its order whatever the mode (callers pass 1, or 0 when
//   they offer the lines on request); count 0 and a null list when it is
//   empty. The caller frees a list it got with VdaFreeDialupConnections.
//   The probe (BwVdaProbe) logs the call with its mode and can make it
//   fail by its name (nothing is answered then).
// - VdaFreeDialupConnections(null) does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"

// A connection's handle and its phonebook entry name (at most 256 units and
// a NUL, as the system's entries are).
inline constexpr int kVdaDialupNameUnits = 257;
struct VdaDialupConnection {
  uint32_t handle = 0;
  char16_t entryName[kVdaDialupNameUnits] = {};
};

VdaResult VdaGetDialupConnections(int32_t mode, VdaDialupConnection** list, int32_t* count);
void VdaFreeDialupConnections(VdaDialupConnection* list);

// Test facilities: the connections the library answers from now on (names
// longer than an entry takes are cut), and the lists answered and not
// freed yet.
struct BwVdaDialupEntry {
  uint32_t handle;
  std::u16string entryName;
};
void BwVdaSetDialupConnections(std::vector<BwVdaDialupEntry> connections);
int BwVdaDialupListsOpen();
