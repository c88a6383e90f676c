// The edit command that pastes the clipboard's snapshot picture as figures:
// its target check converts the clipboard's data into figures on a scratch
// page set of its own through the conversion library, loaded by its bare
// name "BWTRFD.DLL" for each conversion; its execution moves those figures
// so that their common centre lies on the paste point, puts them on the
// target selection's page in the input plane of the target's pane and
// selects them. The command redraws the area after the change.
//
// The clipboard's formats are tried in order: the snapshot format
// "RIDureVode32" (when present, no other format is tried), an enhanced
// metafile, a packed DIB.
// Not built yet: waits for the graphics library's conversion of a DIB
// drawn into a context into snapshot data, so a clipboard with only a DIB
// converts nothing (0x2020BC2 as for any unconvertible clipboard); and for
// selections that carry a plane of their own, so the target plane is kept
// but not applied to the target selection.
#pragma once

#include <cstdint>
#include <optional>

#include "edit/EditCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"
#include "win/WinTypes.h"

struct BITMAPINFOHEADER;

// The entries of the colour table of a packed DIB, before its pixel bits:
// the used-colour count, or when that is 0, 2, 16 or 256 for 1, 4 or 8 bits
// per pixel, 3 (colour masks) for 16 and 32 bits, none for 24 bits.
uint32_t SnapshotDibColourEntries(const BITMAPINFOHEADER& header);

class CSnapshotPasteCommand : public CEditCommand {
 public:
  static constexpr char16_t kSnapshotFormat[] = u"RIDureVode32";
  static constexpr char16_t kConversionLibrary[] = u"BWTRFD.DLL";
  static constexpr int16_t kTargetsPlane = -1;
  // The paste point without an active pane.
  static constexpr int32_t kNoPanePoint = -16384;
  static constexpr shared::DocumentErrorCode kNothingConvertedError = 0x2020BC2;

  // With no point the paste point is the centre of the active pane's
  // visible rectangle, (-16384, -16384) without an active pane.
  CSnapshotPasteCommand(CDravDoc* document, int16_t plane, std::optional<POINT> point);
  ~CSnapshotPasteCommand() override;

  // The reading step: 0 (no error) when the clipboard cannot be opened;
  // raises 0x2020BC2 when nothing was converted.
  int CheckTargets() override;
  int CheckTargetsExist() override { return 1; }
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawAfterToo; }

 private:
  // Converts the clipboard's data into the scratch page set; true when its
  // page holds a figure afterwards.
  bool ConvertClipboard();
  bool PlaceFigure(int index, FDMPOINT offset, int page, int first);

  int16_t plane_;
  shared::PageSetRecord scratch_{};
  bool scratchMade_ = false;
  POINT point_{kNoPanePoint, kNoPanePoint};
};
