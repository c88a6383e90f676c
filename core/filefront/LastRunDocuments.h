// The documents that were open when the application last quit: the quit
// keeps their paths below the product's key ("Dravik\11.0", sub-key
// "USER\System\Template\History": "PreFileNumber" entries named "1" to
// that number); the start reopens them when the user chooses "前回の続き"
// and then clears the list, so that it lasts exactly one start.
#pragma once

namespace core {

inline constexpr char16_t kHistoryProductKey[] = u"Dravik\\11.0";
inline constexpr char16_t kHistorySubKey[] = u"USER\\System\\Template\\History";
inline constexpr char16_t kHistoryCountValue[] = u"PreFileNumber";

// Opens each kept path in turn (a path that fails is reported by the open
// road and the next one is tried). An empty entry, or one longer than a
// path can be, is skipped. Nothing when the product key cannot be opened.
void ReopenLastRunDocuments();

// True when the product key opens and its list holds no document ("前回の
//続き" then has nothing to open); false when the key does not open.
bool LastRunListIsEmpty();

// Deletes the entries "1" to "PreFileNumber" and sets "PreFileNumber" to 0;
// TRUE when the last registry write succeeded. FALSE, keeping the list,
// for an outside tool's or an embedded start, or when the product key
// cannot be opened.
int ClearLastRunDocuments();

}  // namespace core
