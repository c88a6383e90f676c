// Dialog 287 "ﾌﾟﾚｰﾝの設定": the names of the fourteen planes and of the
// eight background pages, the input, selectable and visible planes (texts
// of plane letters "A" to "N"), the background pages shown behind a page
// (text), whether plane settings are kept per page ("PageRegist"), and the
// pages they go to: the range choice (0 the current page, 1 every page, 2
// the range from the first to the last page) with the range in dialog
// numbering (normal pages as they are, background pages + 8). Every value
// goes in and comes back after OK.
//
// Not built yet: waits for the plane dialogs' templates and controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"
#include "MovePlaneDialog.h"

namespace core {

inline constexpr UINT kPlaneSettingsDialogId = 287;
inline constexpr size_t kBackgroundPageNames = 8;

// The range choices.
inline constexpr int32_t kPlaneRangeCurrentPage = 0;
inline constexpr int32_t kPlaneRangeAllPages = 1;
inline constexpr int32_t kPlaneRangeFromTo = 2;

class CPlaneSettingsDialog : public CBxDialog {
 public:
  CPlaneSettingsDialog() : CBxDialog(kPlaneSettingsDialogId) {}

  std::array<std::u16string, kPlaneCount> m_planeNames;
  std::array<std::u16string, kBackgroundPageNames> m_backPageNames;
  std::u16string m_inputPlane;
  std::u16string m_selectPlane;
  std::u16string m_viewPlane;
  std::u16string m_viewBackPages;
  int32_t m_pageRegist = 0;
  int32_t m_rangeChoice = kPlaneRangeCurrentPage;
  int32_t m_firstPage = 1;
  int32_t m_lastPage = 1;
};

}  // namespace core
