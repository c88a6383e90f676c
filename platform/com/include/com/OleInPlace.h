// In-place activation between a container and an object it shows inside
// its own windows: the container's frame and document windows
// (IOleInPlaceUIWindow, IOleInPlaceFrame), the shared menu the two build
// together and its descriptor, and the site of a document object
// (IOleDocumentSite).
//
// A shared menu is built in six groups: the container inserts its File,
// Container and Window groups (group widths 0, 2 and 4), the object its
// Edit, Object and Help groups (1, 3 and 5); each width is the number of
// top-level items of the group.
#pragma once

#include "com/OleControl.h"

inline constexpr IID IID_IOleInPlaceUIWindow =
    com::MakeGuid("00000115-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleInPlaceFrame = com::MakeGuid("00000116-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleInPlaceActiveObject =
    com::MakeGuid("00000117-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleDocumentSite = com::MakeGuid("B722BCC7-4E68-101B-A2BC-00AA00404770");

struct OLEMENUGROUPWIDTHS {
  LONG width[6];
};
using LPOLEMENUGROUPWIDTHS = OLEMENUGROUPWIDTHS*;

struct OleMenuDescriptor;
using HOLEMENU = OleMenuDescriptor*;

struct IOleInPlaceActiveObject;

struct IOleInPlaceUIWindow : IOleWindow {
  virtual HRESULT GetBorder(RECT* border) = 0;
  virtual HRESULT RequestBorderSpace(LPCRECT widths) = 0;
  virtual HRESULT SetBorderSpace(LPCRECT widths) = 0;
  // The object that is UI active in this window (null: none).
  virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) = 0;

 protected:
  ~IOleInPlaceUIWindow() = default;
};

struct IOleInPlaceFrame : IOleInPlaceUIWindow {
  // The container puts its groups into shared and fills widths 0, 2 and 4.
  virtual HRESULT InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) = 0;
  virtual HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) = 0;
  // The container takes its groups out of shared again.
  virtual HRESULT RemoveMenus(HMENU shared) = 0;
  virtual HRESULT SetStatusText(LPCOLESTR text) = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg, WORD id) = 0;

 protected:
  ~IOleInPlaceFrame() = default;
};

struct IOleDocumentView;

struct IOleDocumentSite : IUnknown {
  virtual HRESULT ActivateMe(IOleDocumentView* view) = 0;

 protected:
  ~IOleDocumentSite() = default;
};

// A descriptor of a shared menu and its group widths (what routes a menu
// command to the container or the object); null for a shared menu that is
// no menu or missing widths.
HOLEMENU OleCreateMenuDescriptor(HMENU shared, LPOLEMENUGROUPWIDTHS widths);
HRESULT OleDestroyMenuDescriptor(HOLEMENU descriptor);
// The widths a descriptor was made with (test and routing support); false
// for a null descriptor.
bool BwOleMenuDescriptorWidths(HOLEMENU descriptor, OLEMENUGROUPWIDTHS* widths);
