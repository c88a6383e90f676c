// The built-in controls in their least form: each is a control of the
// dialog control registry with its class, kind and stock part. Drawing and
// input of their own come with the controls' own work.
#pragma once

#include <string>
#include <vector>

#include "ArrowStyleList.h"
#include "BWEditText10.h"
#include "BWEditValue10.h"
#include "BWIconPatternEdit10.h"
#include "BWListBox10.h"
#include "BuiltInCtrl.h"
#include "ColorControls.h"
#include "Combo.h"
#include "DropDownList.h"
#include "DropDownSelects.h"
#include "GradationControls.h"
#include "GridPickers.h"
#include "ImageControls.h"
#include "LineStyleControls.h"
#include "PatternEditControls.h"
#include "PickerLists.h"
#include "PictureLists.h"
#include "BitmapLabels.h"
#include "PictureOptionButton.h"
#include "PopupMenuButton.h"

// The icon display: label switch, label text, the file holding the icon,
// the icon's index, a value and the icon metafile picture built from them.
class BWDispIcon10 : public CBxBuiltInCtrl {
 public:
  LONG labelShown = 0;
  CString labelText;
  CString iconFile;
  LONG iconIndex = 0;
  LONG value6 = 0;
  // The metafile picture (CF_METAFILEPICT block); null until built.
  HANDLE picture = nullptr;

  ~BWDispIcon10() override;
  // Releases the held picture and makes a new one from numbers 1 to 4.
  // Not built yet: making the picture (the icon of the file, else of the
  // stock files, with its label) waits for the icon picture maker, so the
  // control holds no picture afterwards.
  void RebuildPicture();

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;

 private:
  void ReleasePicture();
};

class BWStandardCombo10 : public BWCombo10 {};

