// The detail panes of the open dialog: 307 for an open (template editing,
// reference load, forced editing) and for a print-style load (print style,
// screen information, assist lines), 308 for an insert load (source pages
// and planes, destination page and plane, placing with the mouse) and 309
// for a text load (the text code). Each holds its values in plain members
// that the caller fills before the run and reads back after OK; Cancel
// leaves them as they were.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kOpenDetailsPaneId = 307;
inline constexpr UINT kInsertLoadDetailsPaneId = 308;
inline constexpr UINT kTextLoadCodePaneId = 309;
// A print-style load with none of its three parts chosen.
inline constexpr uint32_t kNothingToLoadMessage = 0x02030CA5;
// An insert load without a plane.
inline constexpr uint32_t kNoPlaneMessage = 0x02030CA4;
// The record that keeps the text code chosen in pane 309.
inline constexpr uint16_t kTextLoadCodeRecord = 170;
inline constexpr int kPlaneCount = 14;

class COpenDetailsDialog : public CBxDialog {
 public:
  explicit COpenDetailsDialog(CWnd* parent = nullptr) : CBxDialog(kOpenDetailsPaneId, parent) {}
  // Open: template editing, reference load, forced editing. Load format:
  // print style, screen information, assist lines.
  BOOL first = 0;
  BOOL second = 0;
  BOOL third = 0;
  BOOL loadFormatMode = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CInsertLoadDetailsDialog : public CBxDialog {
 public:
  explicit CInsertLoadDetailsDialog(CWnd* parent = nullptr)
      : CBxDialog(kInsertLoadDetailsPaneId, parent) {}
  BOOL sourceNormal = 1;
  int32_t firstPage = 1;
  int32_t lastPage = 1;
  // Planes A to N.
  std::array<BOOL, kPlaneCount> planes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  BOOL placeWithMouse = 0;
  BOOL destinationNormal = 1;
  int32_t destinationPage = 1;
  BOOL specifyPlane = 0;
  // 1-based index of the destination plane list (1 A ... 14 N).
  int32_t destinationPlane = 1;
  BOOL mouseOffered = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableDestination();
};

class CTextLoadCodeDialog : public CBxDialog {
 public:
  explicit CTextLoadCodeDialog(CWnd* parent = nullptr) : CBxDialog(kTextLoadCodePaneId, parent) {}
  // The code name of the chosen text code; empty when the document
  // utility offered none.
  std::u16string textCodeName;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

}  // namespace core
