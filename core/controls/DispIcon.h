// The icon display: the icon that stands for an object shown as an icon,
// taken from a program, library or icon file, with an optional label of up
// to two lines under it. The control builds the iconic metafile picture
// such objects carry (a METAFILEPICT in global memory), shows it centred in
// a sunken box and hands a copy to the dialog through property 9.
#pragma once

#include <memory>
#include <string>

#include "BuiltInCtrl.h"
#include "win/Metafile.h"

class CBxDispIconAccessible;

class CBxDispIcon : public CBxBuiltInCtrl {
 public:
  // The version of the stored property set; data of another version loads
  // nothing.
  static constexpr DWORD kPropertyVersion = 0x00010002;
  // The label lines are at most as wide as this text in the label font.
  static constexpr char16_t kWidestLine[] = u"WWWWWWWWWWWWWWWW";

  // The two lines a label is shown in, cut to the widest line.
  struct LabelLines {
    std::u16string first;
    std::u16string second;
  };

  CBxDispIcon();
  ~CBxDispIcon() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPropExchange(CPropExchange* px) override;
  CBxAccessible& Accessible() override;

  const CString& IconLabel() const { return iconLabel_; }
  // The picture the control holds (null until properties 1 to 4 build one).
  HGLOBAL Picture() const { return picture_; }

  // Splits a label into its two lines as measured with the font on the
  // device context: blanks and tabs before a line are skipped, a line too
  // wide is cut at the last space before the first character that does not
  // fit (or just before that character when there is no space), never
  // inside a character, and loses its trailing blanks.
  static LabelLines SplitLabel(HDC dc, std::u16string_view label);

 protected:
  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override;
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override;

 private:
  DECLARE_MESSAGE_MAP()

  // Frees the picture and builds it again from the icon file name, index
  // and (with add label on) the label; no picture when no icon is had.
  void RebuildPicture();
  void ReleasePicture();
  void Paint();
  HRESULT Changed(bool rebuild);

  LONG iconIndex_ = 0;
  BOOL addLabel_ = TRUE;
  CString iconLabel_;
  LONG displayIcon_ = 1;
  CString iconFileName_{u"OLE2.DLL"};
  HGLOBAL picture_ = nullptr;
  std::unique_ptr<CBxDispIconAccessible> accessible_;
};
