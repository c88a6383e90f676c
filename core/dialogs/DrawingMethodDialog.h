// The drawing-method dialogs ("描画方法"; 396 and 397 "描画"): the settings
// of the figure the user is drawing now, one dialog per family of input
// modes, each in its own file. Each holds the input-setup values its
// dialog shows and edits, in and out; the dialogs that serve several modes
// also get their type and the edit mode (CTypedMethodDialog), and the
// railway and private railway dialogs the values of their rails. Lengths
// arrive clamped in the document's coordinate unit; whole-number angles
// arrive truncated.
//
// Not built yet: waits for the dialogs' templates and their controls.
// Until then the values are edited through the class library's dialog
// responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

class CDrawingMethodDialog : public CBxDialog {
 public:
  explicit CDrawingMethodDialog(UINT templateId) : CBxDialog(templateId) {}
};

// A dialog that serves several modes: the body's type number and the edit
// mode.
class CTypedMethodDialog : public CDrawingMethodDialog {
 public:
  CTypedMethodDialog(UINT templateId, int16_t type, int16_t editMode)
      : CDrawingMethodDialog(templateId), m_type(type), m_editMode(editMode) {}

  int16_t m_type;
  int16_t m_editMode;
};

// The values of the rails beside a road dialog's: the railway's interval
// ("RailLineInterval"), the private railway's interval and width.
struct RailwayValues {
  int32_t m_railInterval = 0;
};

struct PrivateRailwayValues {
  double m_privateInterval = 0;
  double m_privateWidth = 0;
};

}  // namespace core
