// A copy of some of the document's settings, taken before a command that
// reads settings from a file into a document that stays (LoadFormat, the
// inserts) and put back when that command fails, or when LoadFormat is
// undone. The settings are kept as the native document's writer writes
// them (DocumentInfo and FigureWindow, in memory) and put back by its
// reader, so every setting the reader may change comes back as it was;
// neither the figures, the macros, the document's saved state nor its undo
// history are touched.
#pragma once

#include <cstdint>
#include <vector>

class CDravDoc;

class CDocumentSettingsCopy {
 public:
  // Takes the settings of the parts (the part mask's bits; figures and
  // macros are left out); raises 0x2020CE7 when they cannot be written.
  CDocumentSettingsCopy(CDravDoc& document, uint32_t parts);

  // Puts the settings back over the document's: the assist lines and view
  // objects are emptied first, since the reader adds to them. Raises
  // 0x2020CE7 when the copy cannot be read back.
  void PutBack(CDravDoc& document) const;

  // The parts the copy keeps.
  uint32_t Parts() const { return parts_; }
  // The parts of a command's part mask that a copy keeps.
  static uint32_t SettingsOf(uint32_t parts);

 private:
  uint32_t parts_;
  std::vector<uint8_t> bytes_;
  int32_t generation_;
};
