// The gradation dialogs.
//
// Dialog 31032 "ｸﾞﾗﾃﾞｰｼｮﾝ設定": the user picks a shape from the stored
// gradation table (the select control loads its own copy), sets the start,
// end and intermediate colours on the colour bar from the current colour
// palette, and adds, edits and deletes shapes. Those three commands change
// the select control's table and store it at once: Cancel does not undo
// them.
//
// Dialog 31029 "ｸﾞﾗﾃﾞｰｼｮﾝ編集": one shape's kind, centre and angle, with a
// preview the user drags the centre and turns the angle in. Adding or
// editing stores the table before the dialog ends.
#pragma once

#include <cstdint>

#include "../controls/Gradation.h"
#include "../controls/TransitionColorTable.h"
#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kGradationSettingsDialogId = 31032;
inline constexpr UINT kGradationEditDialogId = 31029;
// Asks whether the selected shape is to be deleted; 5 goes on.
inline constexpr uint32_t kDeleteGradationQuestion = 0x04010278;

class CGradationSettingsDialog : public CBxDialog {
 public:
  static constexpr UINT kShapesId = 1239;
  static constexpr UINT kColorBarId = 1241;
  static constexpr UINT kPaletteColorsId = 1242;
  static constexpr UINT kPaletteButtonId = 1243;
  static constexpr UINT kEditButtonId = 1244;
  static constexpr UINT kAddButtonId = 1245;
  static constexpr UINT kDeleteButtonId = 1246;

  explicit CGradationSettingsDialog(CWnd* parent = nullptr);

  // What the caller sets and reads back after OK.
  CxbwGradation gradation;
  COLORREF startColor = 0xFFFFFF;
  COLORREF endColor = 0x000000;
  // The colours between the ends, each at a position in percent; a stop at
  // 0 or 100 given to the dialog stands for the start or the end colour.
  // Only the stops of this table count, not its own two colours.
  CBxTransitionColorTable transitionColors;

 protected:
  BOOL OnInitDialog() override;
  // Takes the select control's colours and selected shape (unchanged when
  // no shape is left) and ends with 1.
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL OnPaletteColorSelected(DISPPARAMS* params);
  BOOL OnPaletteColorDecided(DISPPARAMS* params);
  BOOL OnColorBarChanged(DISPPARAMS* params);
  BOOL OnShapeDecided(DISPPARAMS* params);
  DECLARE_EVENTSINK_MAP()

 private:
  // Runs the colour palette dialog, then shows the store's current palette
  // with the selected stop's colour selected (its first colour when the
  // palette lacks it).
  void ChoosePalette();

  // Set while the dialog itself updates the controls.
  bool refreshing_ = false;
};

class CGradationEditDialog : public CBxDialog {
 public:
  static constexpr UINT kFirstKindId = 1227;  // 1227-1231: kinds 1 to 5
  static constexpr UINT kCentreXId = 1233;
  static constexpr UINT kCentreYId = 1234;
  static constexpr UINT kAngleId = 1235;
  static constexpr UINT kAngleLabelId = 1238;
  static constexpr UINT kPreviewId = 1225;
  static constexpr int kModeNone = 0;
  static constexpr int kModeAdd = 1;
  static constexpr int kModeEdit = 2;

  explicit CGradationEditDialog(CWnd* parent = nullptr);

  int mode = kModeNone;
  // The shape's number in the stored table, from 1; 0 none.
  int number = 0;
  CxbwGradation gradation{1, 0, 0, 0};
  // The preview's colours: colour 2 at the start, colour 1 at the end.
  COLORREF color2 = 0x0000FF;
  COLORREF color1 = 0xFF0000;
  CBxTransitionColorTable transitionColors;

  // A typed value brought into range: negative made positive, then divided
  // by 10 while above the limit (150 becomes 15 for the centre, 360 36 for
  // the angle).
  static LONG BringIntoRange(LONG value, LONG limit);

 protected:
  BOOL OnInitDialog() override;
  // The working shape takes the checked kind and the preview's centre and
  // angle; adding or editing stores the table; ends with 1.
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL OnCentreXTyped(DISPPARAMS* params);
  BOOL OnCentreYTyped(DISPPARAMS* params);
  BOOL OnAngleTyped(DISPPARAMS* params);
  BOOL OnPreviewCentreX(DISPPARAMS* params);
  BOOL OnPreviewCentreY(DISPPARAMS* params);
  BOOL OnPreviewAngle(DISPPARAMS* params);
  DECLARE_EVENTSINK_MAP()

 private:
  void TakeTypedValue(UINT editId, DISPID previewNumber, LONG limit);
  void ShowKind(int kind);
  int CheckedKind() const;

  bool showing_ = false;
};

// The table commands of the settings dialog on a gradation select control
// (its window). AddGradation and EditGradation answer the edit dialog's
// result (1 OK, 2 cancelled; EditGradation 2 at once with no selected
// shape); DeleteGradation answers the question's result (0 with no
// selected shape). A change is shown and stored at once.
int AddGradation(HWND shapes);
int EditGradation(HWND shapes);
int DeleteGradation(HWND shapes);

}  // namespace core
