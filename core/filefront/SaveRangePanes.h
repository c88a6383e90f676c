// The panes a partial save shows before its file dialog: 312 chooses the
// page kind and page range of a page save (the send dialog uses it too,
// with mode 13), 313 whether saved figures keep relative or absolute
// coordinates. Each holds its values in plain members that the caller
// fills before the run and reads back after OK; Cancel leaves them as
// they were.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kSavePageRangePaneId = 312;
inline constexpr UINT kSaveFigureCoordinatesPaneId = 313;
// The mode of pane 312 that names it "ﾍﾟｰｼﾞ指定" (the send dialog's).
inline constexpr int32_t kPageChoiceMode = 13;
// Page kinds and the page numbers of each kind.
inline constexpr int32_t kNormalPageKind = 1;
inline constexpr int32_t kBackgroundPageKind = 2;
inline constexpr int32_t kLastNormalPageNumber = 99;
inline constexpr int32_t kLastBackgroundPageNumber = 8;

class CSavePageRangeDialog : public CBxDialog {
 public:
  explicit CSavePageRangeDialog(CWnd* parent = nullptr)
      : CBxDialog(kSavePageRangePaneId, parent) {}
  // A command number (13 for the send dialog's page choice).
  int32_t mode = 0;
  int32_t pageKind = kNormalPageKind;
  int32_t firstPage = 1;
  int32_t lastPage = 1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CSaveFigureCoordinatesDialog : public CBxDialog {
 public:
  explicit CSaveFigureCoordinatesDialog(CWnd* parent = nullptr)
      : CBxDialog(kSaveFigureCoordinatesPaneId, parent) {}
  // 0 relative, 1 absolute; the pane always starts at relative.
  int32_t coordinates = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The page range a page save takes: its kind (1 normal, 2 background) and
// first and last page.
struct SavePageRange {
  int32_t pageKind = kNormalPageKind;
  int32_t firstPage = 1;
  int32_t lastPage = 1;
};

// Runs pane 312 in the mode on the range through the dialog runner: 1
// after OK with the range changed to the user's choice, 2 after Cancel
// with the range untouched (or the runner's refusal, -1).
int RunSavePageRangePane(int32_t mode, SavePageRange& range);

}  // namespace core
