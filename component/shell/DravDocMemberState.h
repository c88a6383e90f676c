// What the document's object-model members keep per document besides the
// document's own services: the page-registration and popup values, the
// background-page and plane names, the used-plane mask, the animated-GIF
// settings, the xbwDravik and file-command flags and the one-page work
// page set exchanged with outside libraries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/PageSetRecord.h"

// The animated-GIF settings of a document.
struct AnimatedGifSettings {
  int16_t startPage = 1;
  int16_t endPage = 1;
  int16_t width = 100;
  int16_t height = 100;
  int16_t delay = 10;
  int32_t transparent = 0;
  int32_t keepRatio = 0;
  int32_t minimumRect = 0;
};

struct DravDocMemberState {
  // A name is kept in a slot of 17 units with its NUL: 16 characters. The
  // numbered macro commands fill the whole slot, leaving no NUL.
  static constexpr size_t kNameUnits = 16;
  static constexpr size_t kNameSlotUnits = 17;
  static constexpr size_t kPlaneCount = 14;
  // Planes A to N: a new document uses every drawing plane.
  static constexpr uint16_t kAllDrawingPlanes = 0x3FFF;

  int32_t pageRegist = 0;
  int16_t showPopupType = 0;
  std::array<std::u16string, kPlaneCount> planeNames;
  // Names of background pages 1 to B (index k - 1); missing entries are
  // empty names.
  std::vector<std::u16string> backPageNames;
  uint16_t usedPlanes = kAllDrawingPlanes;
  AnimatedGifSettings gif;
  bool dravik = false;
  // Set by Load, xbwLoad, xbwOpen and the unembedded SaveAs and Save.
  bool fileCommand = false;
  // The handles of the work page set (the scratch page set) once given out.
  shared::PageSetRecord workPageSet{};
  bool workPageSetCreated = false;
};
