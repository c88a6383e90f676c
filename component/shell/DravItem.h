// An OLE item of a document's item container, as the view and the
// selection see it: the control or object a paste frame shows, with its
// type code, page, figure, control window and in-place state. The OLE
// items give the container their items; the container does not own them.
#pragma once

#include <cstdint>

#include "com/Unknown.h"
#include "win/Window.h"

class CEditPane;

class IDravItem {
 public:
  // The in-place state of an item shown in place in a pane.
  static constexpr int kInPlaceState = 48;
  // The item's figure has no record.
  static constexpr int kNoFigure = -1;

  // The index a paste-frame record keeps for its item.
  virtual int GetItemIndex() const = 0;
  // '2' picture control, '8' video control, ':' marquee control, other
  // codes for other objects.
  virtual int GetTypeCode() const = 0;
  // Whether the item is a client item of the OLE utility library, and
  // whether it is a control.
  virtual bool IsClientItem() const = 0;
  virtual bool IsControlItem() const = 0;
  virtual HWND GetControlWindow() const = 0;
  // The page slot of the item's paste frame.
  virtual int GetPage() const = 0;
  // The plane (1 to 14) of the item's figure record; kNoFigure without one.
  virtual int GetFigurePlane() const = 0;
  // The control's answer to an interface query, and its mode query.
  virtual HRESULT QueryControlInterface(REFIID iid) = 0;
  virtual int QueryControlMode() = 0;
  virtual int GetInPlaceState() const = 0;
  virtual void SetInPlaceState(int state) = 0;
  // Whether the item is the container's active item: the object the user
  // edits in place (controls merely shown in place are not).
  virtual bool IsActiveItem() const = 0;
  // Prepared by its document and activated in place in the pane (verb -5).
  virtual void ActivateInPlace(CEditPane* pane) = 0;
  // Ends its in-place activation (and the in-place state).
  virtual void Deactivate() = 0;
  // Moves its in-place window onto its frame as the pane now shows it
  // (after the pane scrolled, zoomed or was resized).
  virtual void Reposition() = 0;

 protected:
  ~IDravItem() = default;
};
