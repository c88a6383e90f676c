// What the stand-in of the core's library interface object records for the
// view tests; read through the library's exported BwLibraryInterfaceProbe().
#pragma once

#include <cstdint>
#include <vector>

#include "com/Guid.h"
#include "shared/ViewLibraryInterfaces.h"
#include "win/Handles.h"

inline constexpr CLSID kLibraryInterfaceStandInClsid =
    com::MakeGuid("6A1C0F20-3B1E-4C52-9D7A-5E0B2C4A7702");
// The handle the stand-in's relay gives the first registering view; each
// later one gets the next number.
inline constexpr LONG kStandInViewHandle = 7;

struct RelayCall {
  LONG handle;
  LONG code;
  // The 32-bit value passed in: the operation code or command id of codes
  // 3, 5 and 7, the value of the queries 8, 9, 13, 14 and 2001; else 0.
  uint32_t operation;
};

struct LibraryInterfaceProbe {
  int created = 0;
  int destroyed = 0;
  LONG keyStatus = 0;  // what TranslateKey answers
  int keyCalls = 0;
  LONG lastKey = 0;
  LONG lastModifiers = 0;
  std::vector<RelayCall> relays;
  // The records of the registered views by handle - kStandInViewHandle
  // (null once unregistered): the relay's codes 3 and 5 set and clear bits
  // of their bitmaps as the host does.
  std::vector<shared::CommandHostRecord*> records;
  // What code 7 answers; -1: the bit of the view's bitmap.
  LONG prohibitedAnswer = -1;
  // What the queries 8, 9, 13, 14 and 2001 answer.
  LONG queryAnswer = 0;
};

using LibraryInterfaceProbeFn = LibraryInterfaceProbe* (*)();
