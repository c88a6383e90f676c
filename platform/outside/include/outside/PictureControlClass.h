// The stand-in of the outside picture control
// {C1D69033-0852-11CF-96E0-0020AFD806F4} that dialogs host to show a
// picture file (the animated GIF settings show their preview in it).
//
// Members by dispatch id, put and read back through IDispatch:
// - 1 the picture file's path (text). Putting it reads the picture from
//   the file (a GIF's first frame, a PNG or a JPEG picture), also when the
//   path is the one it had, since the file may have been drawn again; a
//   path that is empty, missing or no such picture is kept and shows
//   nothing (size 0 by 0), as a preview not drawn yet must not stop the
//   dialog.
// - 2 the clip file's path (text), 3 the preview switch, 4 the clip style
//   and 5 the stretch switch (numbers): kept as given. Not built yet: the
//   picture is neither clipped by a clip outline nor stretched to one; it
//   waits for the outline reading of clip metafiles.
// Any other member answers DISP_E_MEMBERNOTFOUND; a text member given a
// number, or a number member a text, DISP_E_TYPEMISMATCH.
//
// The control draws itself (IViewObject, DVASPECT_CONTENT): it fills the
// rectangle its container gives with the dialog face colour and draws the
// picture at the centre, at its own size when it fits and otherwise shrunk
// to fit with its proportion kept. Each put of member 1 tells the view sink
// its container advised, so the container draws it again.
//
// The control also answers its private interface IBwPictureControl: places
// 16 and 18 give the shown picture's width and height in HIMETRIC (a
// picture pixel at 96 dots an inch), 25 readies it for a copy.
//
// The module BWPICT.DLL serves the class through COM and registers it;
// tests register it in their own process with PictureControlClass.
#pragma once

#include <cstddef>

#include "com/Dispatch.h"
#include "com/Guid.h"

namespace outside {

inline constexpr CLSID CLSID_PictureControl = com::MakeGuid("C1D69033-0852-11CF-96E0-0020AFD806F4");

inline constexpr DISPID kPictureFileMember = 1;
inline constexpr DISPID kPictureClipFileMember = 2;
inline constexpr DISPID kPicturePreviewMember = 3;
inline constexpr DISPID kPictureClipStyleMember = 4;
inline constexpr DISPID kPictureStretchMember = 5;

// A new picture control, its IUnknown with one reference for the caller.
IUnknown* NewPictureControl();
// The class object that makes picture controls, with one reference.
IClassFactory* NewPictureControlFactory();

// Registers the control's class in this process for the object's life.
class PictureControlClass {
 public:
  PictureControlClass();
  ~PictureControlClass();
  PictureControlClass(const PictureControlClass&) = delete;
  PictureControlClass& operator=(const PictureControlClass&) = delete;

 private:
  DWORD cookie_ = 0;
};

}  // namespace outside
