// COleUtlDoc: the OLE-control document base of the maker's OLE framework
// library, over the class library. A control derives from it and gets:
// - the object's side of embedding: IOleObject (client site, verbs,
//   extents, status), IOleInPlaceObject, IOleControl, IProvideClassInfo,
//   IConnectionPointContainer and IOleItemContainer (the link items of its
//   item names), each running under the control's own module state;
// - its registration as running under the full moniker its container
//   gives (IOleObject::SetMoniker) until the site goes, so that binding a
//   link moniker that names it or an item of it reaches it;
// - its client site (kept from SetClientSite until the site is replaced or
//   the object closed) and OnSetClientSite, which runs before any
//   activation;
// - the list of views and in-place activation: DoVerb with
//   OLEIVERB_INPLACEACTIVATE, OLEIVERB_SHOW, OLEIVERB_UIACTIVATE or
//   OLEIVERB_PRIMARY asks the site (CanInPlaceActivate), tells it
//   (OnInPlaceActivate), makes the edit view (CreateEditView) when there is
//   none and creates each view's window as a child of the site's window at
//   the site's position rectangle; OLEIVERB_HIDE deactivates. Each view is
//   told when the object becomes UI-active (COleUtlView::OnActivateView
//   with TRUE) and when it stops being UI-active (FALSE, while its window
//   still exists and before the site hears of it). The object
//   holds itself during a verb; a container that closes it when told of
//   the activation ends the verb with E_UNEXPECTED. Activation
//   states: kOleStateNone (no site), kOleStateLoaded (a site),
//   kOleStateInPlaceActive and kOleStateUIActive (the last two count as "2
//   and above");
// - synchronous event firing to the sinks of its event interface
//   (FireEvent), ambient property reads through the site's IDispatch
//   (standard ambients) and IBwCustomAmbient (custom ones);
// - IBwContainerNotify, turned into OnContainerNotify; a class-library
//   exception there becomes its status code;
// - the three OLE clipboard formats, registered by name ("Embed Source",
//   "Embedded Object", "Link Source") and kept as 16-bit numbers;
// - automation error raising (ThrowError) and its conversion to EXCEPINFO;
// - the embedded object's storage through IPersistStorage (OleUtlPersist.cpp
//   gives its state rules) and the derived document's hooks for its native
//   data: InitNewStorage, LoadStorage and SaveToContainerStorage.
//
// Each object holds a lock on its module from construction to destruction,
// so the module's DllCanUnloadNow answers S_FALSE while any object lives.
#pragma once

#include <cstdarg>
#include <memory>

#include "bwoleutl/ContainerInterfaces.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ConnectionPoint.h"
#include "com/OleControl.h"
#include "com/OleItemContainer.h"
#include "com/Persist.h"
#include "zidu/CmdTarget.h"
#include "zidu/Collections.h"
#include "zidu/Exceptions.h"
#include "zidu/ZString.h"

class COleUtlServerItem;
class COleUtlView;
struct IMoniker;

// Parameter types of FireEvent, one byte each in a zero-ended string: the
// variant type, with kVtsByRef added for a by-reference argument (passed as
// a pointer to the caller's variable).
inline constexpr BYTE kVtsByRef = 0x40;
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"  // LPCOLESTR
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"     // BOOL, passed as VARIANT_BOOL
#define VTS_VARIANT "\x0C"  // const VARIANT*, passed as a copy
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"  // BSTR*
#define VTS_PBOOL "\x4B"  // VARIANT_BOOL*

// The object that handles the document's two-argument step
// (COleUtlDoc::RunBaseStepAndSave). The document keeps the current one in a
// slot; a derived document may hand a step to a temporary one of the
// document's factory (CreateStepObject) in its place.
class COleUtlStepObject {
 public:
  virtual ~COleUtlStepObject() = default;
  virtual HRESULT HandleStep(WPARAM first, LPARAM second) = 0;
};

class COleUtlDoc : public CCmdTarget {
  DECLARE_DYNAMIC(COleUtlDoc)

 public:
  enum OleState {
    kOleStateNone = 0,
    kOleStateLoaded = 1,
    kOleStateInPlaceActive = 2,
    kOleStateUIActive = 3
  };

  // States of the embedded object's storage: none before InitNew or Load;
  // normal while the object holds its storage; no-scribble from Save to
  // SaveCompleted; hands-off (the storage let go) from HandsOffStorage to
  // SaveCompleted, after a save or without one.
  enum StorageState {
    kStorageNone = 0,
    kStorageNormal = 1,
    kStorageNoScribble = 2,
    kStorageHandsOffFromNormal = 3,
    kStorageHandsOffAfterSave = 4
  };

  COleUtlDoc();
  ~COleUtlDoc() override;

  // The storage the document reads and writes now: during Save the one
  // being saved into, otherwise the one the object holds (null without one,
  // and while hands-off).
  IStorage* GetRootStorage() const { return m_pSaveStorage ? m_pSaveStorage : m_pStorage; }
  int GetStorageState() const { return m_nStorageState; }

  // The control's own modified flag, which IsDirty answers (the document
  // keeps its modified state apart and sets this flag when it must).
  virtual bool GetModifiedFlag() const { return m_bModified; }
  virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

  // The site the container gave; null before SetClientSite or after Close.
  IOleClientSite* GetClientSite() const { return m_pClientSite; }
  int GetOleState() const { return m_nOleState; }

  // Views, in the order they attached.
  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  COleUtlView* GetNextView(POSITION& pos) const {
    return static_cast<COleUtlView*>(m_viewList.GetNext(pos));
  }
  INT_PTR GetViewCount() const { return m_viewList.GetCount(); }

  // Server items, in the order they were made. The embedded item is made
  // through CreateServerItem on the first request and kept in the list;
  // null when the document makes none.
  POSITION GetStartServerItemPosition() const { return m_serverItems.GetHeadPosition(); }
  COleUtlServerItem* GetNextServerItem(POSITION& pos) const {
    return static_cast<COleUtlServerItem*>(m_serverItems.GetNext(pos));
  }
  INT_PTR GetServerItemCount() const { return m_serverItems.GetCount(); }
  COleUtlServerItem* GetEmbeddedItem();
  // Whether the document serves a link: some server item is a linked item.
  BOOL IsLinked() const;
  // Updates every server item (COleUtlServerItem::OnUpdate), so that the
  // containers of the items learn of the change.
  void UpdateAllItems();
  // Tells the containers of every server item (the embedding container
  // and the links) that the document was saved.
  void NotifySaved();

  // Asks the in-place site (kept from the first in-place activation until
  // the site goes) for interface iid: E_FAIL without an in-place site, else
  // the site's answer.
  HRESULT QueryInPlaceSite(REFIID iid, void** object);

  // The current step object (not owned; null when none is set) and its
  // replacement, which answers the one it replaced.
  COleUtlStepObject* GetCurrentStepObject() const { return m_pStepObject; }
  COleUtlStepObject* SetCurrentStepObject(COleUtlStepObject* object);
  // The two-argument step: the current step object handles it; E_FAIL when
  // the slot is empty.
  virtual HRESULT RunBaseStepAndSave(WPARAM first, LPARAM second);

  // The title the document shows to its container; empty by default.
  virtual void GetTitleForContainer(CString& title) { title.Empty(); }

  // The moniker that names the whole object (its site's full moniker), with
  // a reference for the caller; null when the site names none.
  IMoniker* GetFullMoniker();

  // Fires event id to every sink of the event interface, with the
  // arguments described by paramTypes (VTS_...); returns when every sink
  // has run, by-reference arguments holding their answers. Nothing is fired
  // while events are frozen.
  void FireEvent(DISPID id, const char* paramTypes, ...);

  // A standard ambient property from the site's IDispatch, converted to vt
  // (VT_BOOL into a BOOL, VT_I4 into a LONG, VT_I2 into a short, VT_BSTR
  // into a CString); FALSE when the site does not answer it.
  BOOL GetAmbientProperty(DISPID id, VARTYPE vt, void* out);
  BOOL AmbientUserMode();  // TRUE when not answered
  BOOL AmbientUIDead();    // FALSE when not answered
  OLE_COLOR AmbientBackColor();
  OLE_COLOR AmbientForeColor();
  // A custom ambient property through the site's IBwCustomAmbient (a
  // property get of number id, no arguments); FALSE (result empty) when the
  // site has no such interface or does not answer.
  BOOL GetCustomAmbient(DISPID id, VARIANT* result);
  BOOL HasCustomAmbientSite() const { return m_pCustomAmbient != nullptr; }

  // The maker's automation error: the member's caller receives
  // DISP_E_EXCEPTION with code sc and the description.
  [[noreturn]] static void ThrowError(SCODE sc, LPCTSTR description);

  // The three OLE clipboard formats (16-bit format numbers).
  WORD m_cfEmbedSource = 0;
  WORD m_cfEmbeddedObject = 0;
  WORD m_cfLinkSource = 0;
  // The formats of the descriptors offered beside them.
  WORD m_cfObjectDescriptor = 0;
  WORD m_cfLinkSourceDescriptor = 0;

  // The object descriptor of the part of the document an item names: a new
  // global block holding OBJECTDESCRIPTOR (the class a storage of the
  // document carries, the content aspect, the content extent in HIMETRIC,
  // no status, no user type name) followed by the item name as the source
  // of copy; null for a null name or when no block can be made.
  HGLOBAL MakeItemDescriptor(LPCOLESTR itemName);

 protected:
  // Hooks of the derived control.
  virtual void OnSetClientSite() {}
  // The view activation shows; null when the control has none. The view
  // attaches itself (COleUtlView::AttachToDocument).
  virtual COleUtlView* CreateEditView() { return nullptr; }
  // Whether a view may be made now: only for an object its container has
  // sited (a view's window lives in the site's window).
  BOOL CanCreateEditView() const { return m_pClientSite != nullptr; }
  // The item-container factory: the container of the document's OLE items,
  // which the document makes once and keeps.
  virtual std::unique_ptr<COleUtlItemContainer> CreateItemContainer() {
    return std::make_unique<COleUtlItemContainer>(this);
  }
  // The step-object factory: a new temporary step object for one step,
  // null when none can be made (the default).
  virtual std::unique_ptr<COleUtlStepObject> CreateStepObject() { return nullptr; }
  virtual void OnAmbientPropertyChange(DISPID id) {}
  virtual void OnContainerNotify(LONG kind) {}
  virtual void OnSetExtent(const SIZE& himetric) {}
  // The container's extent requests (HIMETRIC). The defaults take and give
  // the content extent (OnSetExtent tells of a new one); other aspects
  // answer E_FAIL.
  virtual HRESULT SetExtent(DWORD aspect, SIZE* size);
  virtual HRESULT GetExtent(DWORD aspect, SIZE* size);
  // The container placed the object's window: the default moves every view
  // window to the position rectangle.
  virtual HRESULT OnPositionRects(LPCRECT position, LPCRECT clip);
  // The item-creation hook: the document's embedded server item, null when
  // it has none.
  virtual COleUtlServerItem* CreateServerItem() { return nullptr; }
  // The link item a container binds through the item moniker of itemName
  // (IOleItemContainer::GetObject); null when the document names no such
  // item. The default finds a server item of that name among those made.
  virtual COleUtlServerItem* OnGetLinkedItem(const CString& itemName);
  virtual DWORD GetMiscStatus() const { return 0; }
  virtual const CLSID& GetClassID() const = 0;
  // The class a storage of the document carries: written into a saved
  // storage and answered by the storage's class query. 1 with *clsid set,
  // 0 for a null pointer. The default is the control's class; type
  // information always keeps the control's class.
  virtual int GetClassID(CLSID* clsid);
  virtual const IID& GetEventIID() const = 0;
  // The control's type library; the default is the one its module
  // announces (com::ModuleTypeLib) with GetTypeLibID().
  virtual HRESULT GetTypeLib(ITypeLib** lib);
  virtual const GUID& GetTypeLibID() const = 0;

  // The embedded object's native data. InitNewStorage and LoadStorage keep
  // the storage (KeepStorage); an override calls the base first and then
  // runs its own step. SaveToContainerStorage writes the document into
  // GetRootStorage(). A failed result or a class-library exception fails the
  // IPersistStorage call and leaves the storage state as it was.
  virtual HRESULT InitNewStorage(IStorage* storage);
  virtual HRESULT LoadStorage(IStorage* storage);
  virtual HRESULT SaveToContainerStorage() { return S_OK; }
  // Holds storage (may be null) in place of the one held before.
  void KeepStorage(IStorage* storage);

  HRESULT DoInPlaceActivate(LONG verb);
  void DoInPlaceDeactivate();
  void OnClose();
  // Leaves UI activation: the views are told first, then the site.
  void DoUIDeactivate();
  // The object's close (IOleObject::Close): the default is OnClose; S_OK.
  // A document that overrides it runs the base's close last.
  virtual HRESULT CloseControl();
  // Lets every server item go, disconnecting a connected one first; the
  // document then has no embedded item until one is asked for again.
  void RemoveServerItems();

  IOleClientSite* m_pClientSite = nullptr;
  IBwCustomAmbient* m_pCustomAmbient = nullptr;
  IOleInPlaceSite* m_pInPlaceSite = nullptr;
  int m_nOleState = kOleStateNone;
  SIZE m_sizeExtent{0, 0};
  int m_nFreezeEvents = 0;
  IStorage* m_pStorage = nullptr;      // held
  IStorage* m_pSaveStorage = nullptr;  // during Save only, not held
  StorageState m_nStorageState = kStorageNone;
  bool m_bSavedSameAsLoad = false;  // the last Save went into the held storage
  bool m_bModified = false;

  BEGIN_INTERFACE_PART(OleObject, IOleObject)
  HRESULT SetClientSite(IOleClientSite* site) override;
  HRESULT GetClientSite(IOleClientSite** site) override;
  HRESULT SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
  HRESULT SetMoniker(DWORD which, IMoniker* moniker) override;
  HRESULT Close(DWORD saveOption) override;
  HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                 LPCRECT posRect) override;
  HRESULT GetUserClassID(CLSID* clsid) override;
  HRESULT SetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
  END_INTERFACE_PART(OleObject)

  BEGIN_INTERFACE_PART(OleInPlaceObject, IOleInPlaceObject)
  HRESULT GetWindow(HWND* hwnd) override;
  HRESULT ContextSensitiveHelp(BOOL enterMode) override;
  HRESULT InPlaceDeactivate() override;
  HRESULT UIDeactivate() override;
  HRESULT SetObjectRects(LPCRECT posRect, LPCRECT clipRect) override;
  END_INTERFACE_PART(OleInPlaceObject)

  BEGIN_INTERFACE_PART(OleControl, IOleControl)
  HRESULT OnAmbientPropertyChange(DISPID id) override;
  HRESULT FreezeEvents(BOOL freeze) override;
  END_INTERFACE_PART(OleControl)

  BEGIN_INTERFACE_PART(ProvideClassInfo, IProvideClassInfo)
  HRESULT GetClassInfo(ITypeInfo** info) override;
  END_INTERFACE_PART(ProvideClassInfo)

  BEGIN_INTERFACE_PART(ConnPtContainer, IConnectionPointContainer)
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
  END_INTERFACE_PART(ConnPtContainer)

  BEGIN_INTERFACE_PART(ContainerNotify, IBwContainerNotify)
  HRESULT OnContainerNotify(LONG kind) override;
  HRESULT QueryContainerState(LONG kind, LONG argument, LONG* answer) override;
  HRESULT UpdateContainerState(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g,
                               LONG h) override;
  END_INTERFACE_PART(ContainerNotify)

  BEGIN_INTERFACE_PART(PersistStorage, IPersistStorage)
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage* newStorage) override;
  HRESULT HandsOffStorage() override;
  END_INTERFACE_PART(PersistStorage)

  BEGIN_INTERFACE_PART(ItemContainer, IOleItemContainer)
  HRESULT GetObject(LPOLESTR item, DWORD speed, IBindCtx* context, REFIID iid,
                    void** object) override;
  END_INTERFACE_PART(ItemContainer)

  DECLARE_INTERFACE_MAP()

 private:
  friend class COleUtlView;
  friend class COleUtlServerItem;
  com::ConnectionPoint& EventPoint();
  void ReleaseSite();
  // Registers the document as running under its full moniker in place of
  // an earlier registration; RevokeRunning ends the registration.
  void RegisterRunning(IMoniker* fullMoniker);
  void RevokeRunning();
  // IPersistStorage InitNew and Load: storage becomes the document's first
  // one through hook (InitNewStorage or LoadStorage).
  HRESULT TakeFirstStorage(IStorage* storage, HRESULT (COleUtlDoc::*hook)(IStorage*));

  CPtrList m_viewList;
  CPtrList m_serverItems;
  COleUtlServerItem* m_pEmbeddedItem = nullptr;
  COleUtlStepObject* m_pStepObject = nullptr;
  DWORD m_dwRunningRegistration = 0;  // 0: not registered
  std::unique_ptr<com::ConnectionPoint> m_eventPoint;
};

// A class-library exception caught by an automation member, as Invoke
// reports it: a dispatch exception fills info (code, description, source)
// and answers DISP_E_EXCEPTION; any other answers its OLE code
// (COleException::Process). The exception is deleted.
HRESULT OleUtlExceptionToExcepInfo(CException* e, EXCEPINFO* info);

// The library's entries for walking a document's views, in the order they
// attached: the first position (null for no view or no document) and the
// view at a position, which moves on to the next (null at the end).
POSITION OleUtlGetFirstViewPosition(const COleUtlDoc* document);
COleUtlView* OleUtlGetNextView(const COleUtlDoc* document, POSITION& position);
