// The class library's control container: how a window (a dialog) hosts
// outside (ActiveX) controls.
//
// - COccManager, one per module (AfxEnableControlContainer), prepares a
//   dialog: PreCreateDialog takes the items whose window class is a class
//   identifier ("{...}") out of the template, so that the window layer
//   makes only the other items; CreateDlgControls later makes those
//   controls in the dialog's control container, given the dialog's
//   initialisation records (the list and combo strings among them are the
//   dialog's own to send).
// - COleControlContainer, owned by its window (CWnd::InitControlContainer),
//   keeps one COleControlSite per control it made; the sites go with the
//   container, which goes with its window's WM_NCDESTROY.
// - COleControlSite holds one control: its automation interface (one
//   reference), its control id and its window, a child window at the
//   control's place. The window has no window object of its own, so dialog
//   code may subclass it (DDX) and reach the control through the site
//   (CWnd::AttachControlSite). A control that draws itself (IViewObject)
//   is drawn into the whole client area of that window whenever it is
//   painted, and the site advises the control's view so that a change of
//   its picture paints the window again; without IViewObject the window
//   paints nothing of its own. When the control
//   has outgoing interfaces (IConnectionPointContainer), the site connects
//   to the first that is not IPropertyNotifySink and hands each event to
//   the container window as CN_EVENT with the control id, where the
//   window's event-sink map (ON_EVENT) finds its handler; the connection
//   ends with the site.
//
// Dialog-initialisation data: see zidu/DlgInitRecords.h.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "com/Dispatch.h"
#include "win/Dialog.h"
#include "zidu/OleDispatchDriver.h"

class CWnd;
class COleControlContainer;
struct IConnectionPoint;
struct IViewObject;

// The records of the dialog-initialisation data that carry an outside
// control's saved state.
inline constexpr WORD kOccLoadFromStream = 0x376;
inline constexpr WORD kOccLoadFromStorage = 0x377;
inline constexpr WORD kOccInitNew = 0x378;

class COleControlSite : public std::enable_shared_from_this<COleControlSite> {
 public:
  explicit COleControlSite(COleControlContainer* container) : m_pCtrlCont(container) {}
  ~COleControlSite();
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  // Makes the control of clsid and its window (rect in the container
  // window's client coordinates). An error, with nothing made, when the
  // class cannot be created, gives no automation interface or the window
  // cannot be made. The window gets the extended style exStyle.
  HRESULT CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, UINT id,
                        DWORD exStyle = 0);

  IDispatch* GetControlDispatch() const { return m_dispDriver.m_lpDispatch; }
  COleDispatchDriver& DispatchDriver() { return m_dispDriver; }
  HWND GetWindow() const { return m_hWnd; }
  UINT GetControlId() const { return m_nID; }
  COleControlContainer* Container() const { return m_pCtrlCont; }

  // Draws the control into dc over the site window's client area; false,
  // nothing drawn, when the control does not draw itself.
  bool DrawControl(HDC dc);

  COleControlContainer* m_pCtrlCont;
  HWND m_hWnd = nullptr;
  UINT m_nID = 0;
  CLSID m_clsid{};

 private:
  class EventSink;
  class ViewSink;
  // Connects the site's event sink to the control's event interface, when
  // it has one; and lets go of it again.
  void ConnectEvents();
  void DisconnectEvents();
  // Advises the control's view, when it draws itself; and lets go of it.
  void ConnectView();
  void DisconnectView();

  COleDispatchDriver m_dispDriver;
  IConnectionPoint* m_eventPoint = nullptr;
  DWORD m_eventCookie = 0;
  EventSink* m_eventSink = nullptr;
  IViewObject* m_viewObject = nullptr;
  ViewSink* m_viewSink = nullptr;
};

class COleControlContainer {
 public:
  explicit COleControlContainer(CWnd* wnd) : m_pWnd(wnd) {}
  ~COleControlContainer();
  COleControlContainer(const COleControlContainer&) = delete;
  COleControlContainer& operator=(const COleControlContainer&) = delete;

  // Makes a control in a new site; null, nothing kept, when it cannot be
  // made.
  COleControlSite* CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect,
                                 UINT id, DWORD exStyle = 0);
  // The site of the control with that id; null when none.
  COleControlSite* FindItem(UINT id) const;
  // The site whose control window is hwnd; null when none.
  COleControlSite* SiteOfWindow(HWND hwnd) const;
  size_t SiteCount() const { return m_sites.size(); }

  CWnd* m_pWnd;

 private:
  // In creation order; shared so that the window objects wired to a site
  // hold it weakly and see it gone.
  std::vector<std::shared_ptr<COleControlSite>> m_sites;
};

// What PreCreateDialog took out of a template.
struct COccDialogItem {
  DWORD id = 0;
  CLSID clsid{};
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::u16string text;
  // How many items before it in the template the window layer makes: its
  // window follows theirs in the dialog's order of windows.
  size_t keptBefore = 0;
};
struct COccDialogInfo {
  // The template without the outside controls; empty when none were taken
  // (the template goes on unchanged).
  std::vector<BYTE> newTemplate;
  std::vector<COccDialogItem> items;
};

class COccManager {
 public:
  virtual ~COccManager() = default;
  // Takes the items whose window class is a class identifier out of the
  // template of `size` bytes into info. FALSE, info untouched, when the
  // template cannot be read or such an item's class text is no class
  // identifier.
  virtual BOOL PreCreateDialog(COccDialogInfo* info, const void* dialogTemplate, size_t size);
  // Frees what PreCreateDialog made for the window's creation.
  virtual void PostCreateDialog(COccDialogInfo* info);
  // Makes the controls of info in the dialog's control container
  // (InitControlContainer) at their places (dialog units of the dialog
  // window), in template order, each window placed in the dialog's order
  // of windows right after the window of the item before it in the
  // template (tab order and groups follow that order). `data` are the dialog's initialisation
  // records (empty: none); they are checked whole first. FALSE when a
  // record passes the end of the data, the data has no end record, or a
  // control cannot be made (the controls made so far stay in the
  // container).
  // Not built yet: an outside control's saved state (its records 0x376 to
  // 0x378) is not loaded into it; every control starts new.
  virtual BOOL CreateDlgControls(CWnd* dialog, std::span<const BYTE> data, COccDialogInfo* info);
};

// Gives the current module a control-container manager (the library's own
// when manager is null); windows of the module can then host outside
// controls.
void AfxEnableControlContainer(COccManager* manager = nullptr);
// The library's own manager (the one AfxEnableControlContainer gives by
// default).
COccManager* AfxGetLibraryOccManager();
// The current module's manager; null when the module has none.
COccManager* AfxGetOccManager();
// Replaces the current module's manager (null: none); answers the previous
// one. For the module's own set-up and tear-down.
COccManager* AfxSetOccManager(COccManager* manager);
