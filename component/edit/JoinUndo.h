// CJoinUndo (category 38): the join command's record. It keeps copies of
// the figures before the join; undo puts them back at their numbers and
// selects them, redo saves them again and joins them anew with the stored
// settings.
#pragma once

#include <cstdint>

#include "edit/engines/JoinEngine.h"
#include "edit/SavedFiguresUndo.h"

class CJoinUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 38;

  explicit CJoinUndo(const JoinSettings& settings) : packed_(Pack(settings)) {}

  // The settings in one word: mode in bits 0-1, area 2-4, precision 5-7,
  // smoothing 8-10, length 11-13.
  static uint32_t Pack(const JoinSettings& settings);
  static JoinSettings Unpack(uint32_t packed);

  int GetCategory() override { return kCategory; }
  int GetRedoRedrawMode() override { return kRedrawNothing; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  uint32_t GetPackedSettings() const { return packed_; }

 private:
  uint32_t packed_;
};
