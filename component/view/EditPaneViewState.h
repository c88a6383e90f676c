// The pane's view-state records of the document file: the current record
// (200 bytes; 120 for files of version code 1 or lower, most significant
// byte first through the record buffer), the older element of five 96-byte
// records (least significant byte first) and the older 96-, 92- and 42-byte
// records the pane still reads.
#pragma once

#include <cstdint>

// What the document writer tells the pane when it saves: the save kind (1,
// 2 or 8), whether the visible position is kept, and the target format
// number.
struct ViewStateSaveOptions {
  static constexpr int kSaveKindDocument = 1;
  static constexpr int kSaveKindTemplate = 2;
  int saveKind = kSaveKindDocument;
  bool keepPosition = true;
  int targetFormat = 0;
  // The plane masks of normal editing go out for save kind 1 or a target
  // format above 8, else those of background editing.
  bool WritesNormalPlanes() const { return saveKind == kSaveKindDocument || targetFormat > 8; }
  // Left and top of the written rectangles become -16384.
  bool DropsPosition() const { return saveKind == kSaveKindTemplate && !keepPosition; }
};

inline constexpr uint32_t kViewStateBytes = 200;
inline constexpr uint32_t kViewStateShortBytes = 120;
// The file version code up to which the short form is read.
inline constexpr int kLastShortViewStateVersion = 1;
inline constexpr uint32_t kOldViewStateBytes = 96;
inline constexpr uint32_t kOlderViewStateBytes = 92;
inline constexpr uint32_t kOldestViewStateBytes = 42;
// The older element: a 16-bit 2, a 32-bit 486, then five 96-byte records.
inline constexpr uint16_t kOldViewStateTag = 2;
inline constexpr uint32_t kOldViewStateElementBytes = 486;
inline constexpr int kOldViewStateRecords = 5;
