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
#include "BitmapLabels.h"
#include "BuiltInCtrl.h"
#include "ColorControls.h"
#include "DecorationPatterns.h"
#include "DropDownSelects.h"
#include "FontPickers.h"
#include "GradationControls.h"
#include "GridPickers.h"
#include "ImageControls.h"
#include "LineStyleControls.h"
#include "PatternEditControls.h"
#include "PickerLists.h"
#include "PictureLists.h"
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

// The list of a combo-type control: items, the current item (0-based, -1
// none) and a count setting.
class CBxComboList {
 public:
  std::vector<CString> items;
  int current = -1;
  LONG countSetting = 0;
};

// The drop-down list: a list it drops down and the current item.
class BWDropDownList10 : public CBxBuiltInCtrl {
 public:
  CBxComboList& List() { return list_; }
  int Count() const { return static_cast<int>(list_.items.size()); }
  // Appends (or, before a 1-based position within the list, inserts) an
  // item; its 1-based position. The first item becomes current.
  int InsertText(LPCWSTR text, int position = 0);
  // Makes the item at the 1-based position current (0 clears) and tells
  // the owner when it changed.
  void SetCurrentPosition(int position);
  // Removes the item at the 1-based position; nothing outside 1..count.
  void DeleteItem(int position);
  // Drops every item and repaints with erase in any case.
  void Reset();
  // 1-based current position (0 none), -1 when the list is empty.
  int CurrentPosition() const;

 private:
  CBxComboList list_;
};

// Controls with an inner text editor line: the combos.
class BWCombo10 : public CBxBuiltInCtrl {
 public:
  int GetControlKind() override { return kBxKindTextInput; }
  const CString& Text() const { return text_; }
  // Sets the text and tells the owner.
  void SetText(LPCWSTR text);

 private:
  CString text_;
};

class BWStandardCombo10 : public BWCombo10 {};
