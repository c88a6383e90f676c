// The item bases of the OLE framework library: the OLE items a container
// document embeds or links, kept in the document's item container
// (COleUtlItemContainer). Five bases, one per kind of object:
// - COleUtlEmbedItem: an embedded object (class type word 256);
// - COleUtlLinkItem: a linked object (256), with its link update option;
// - COleUtlOcxItem: an inserted control, built on the embedded item (768);
// - COleUtlStaticItem: a static picture (1024);
// - COleUtlKXItem: a compound document of the word processor (1280).
// The first three are client items (COleUtlClientItem): they hold an OLE
// object, its ProgID text and the fresh-creation and closed marks.
//
// Every item carries the library's words a container reads: the class type
// word and the OLE item type (1 linked, 2 embedded, 3 static), the state
// (16 loaded, 32 open in the server's window, 48 in-place active, 64 UI
// active), the extent the server last reported (0 for not reported), the
// position rectangle, the item number the container gave it and a second
// number, the draw aspect and the native presentation bytes the server
// delivered.
//
// The items create no OLE object themselves; the object an
// item shows is handed to it (SetObject) by whoever created it, and
// closing an item closes that object (IOleObject::Close, saving when dirty)
// and brings the item back to the loaded state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/AdviseSink.h"
#include "com/DataObject.h"
#include "com/OleControl.h"
#include "com/Storage.h"
#include "com/Unknown.h"
#include "win/Geometry.h"

class COleUtlItemContainer;

// Class type words.
inline constexpr uint32_t kOleUtlTypeWordDocument = 256;
inline constexpr uint32_t kOleUtlTypeWordObject = 512;
inline constexpr uint32_t kOleUtlTypeWordControl = 768;
inline constexpr uint32_t kOleUtlTypeWordStatic = 1024;
inline constexpr uint32_t kOleUtlTypeWordKX = 1280;

// OLE item types.
inline constexpr int kOleUtlTypeLink = 1;
inline constexpr int kOleUtlTypeEmbed = 2;
inline constexpr int kOleUtlTypeStatic = 3;

// Reads and writes little-endian 32-bit words of an item's stream part.
HRESULT OleUtlWriteU32(IStream* stream, uint32_t value);
HRESULT OleUtlReadU32(IStream* stream, uint32_t* value);

// Item states.
inline constexpr int kOleUtlStateLoaded = 16;
inline constexpr int kOleUtlStateOpen = 32;
inline constexpr int kOleUtlStateInPlaceActive = 48;
inline constexpr int kOleUtlStateUIActive = 64;

// Notifications the library hands an item (COleUtlItem::OnChange): the
// object's data or view changed, it was saved, closed or renamed (value 0),
// the item's state changed (value the new state), its aspect changed.
inline constexpr int kOleUtlChanged = 0;
inline constexpr int kOleUtlSaved = 1;
inline constexpr int kOleUtlClosed = 2;
inline constexpr int kOleUtlRenamed = 3;
inline constexpr int kOleUtlChangedState = 4;
inline constexpr int kOleUtlChangedAspect = 5;

// Draw aspects.
inline constexpr int kOleUtlAspectContent = 1;
inline constexpr int kOleUtlAspectIcon = 4;

// The icon part of an item-information record: the file holding the icon
// an item is shown as, its index there and the label under it.
struct OleUtlIconInfo {
  std::u16string iconFile;
  int iconIndex = 0;
  std::u16string label;
};

// The library's record of how a client item's object is made from data:
// the presentation format asked for, the render option (OLERENDER_...:
// with OLERENDER_FORMAT the data must offer that presentation, with
// OLERENDER_DRAW the object draws itself), and whether the item takes the
// extent the object reports once it is made (not while it shows an icon,
// whose size is not the content's).
struct OleUtlItemRecord {
  FORMATETC format{};
  DWORD render = 0;
  int refresh = 0;
};

class COleUtlItem {
 public:
  COleUtlItem(uint32_t typeWord, int oleType) : typeWord_(typeWord), oleType_(oleType) {}
  virtual ~COleUtlItem() = default;
  COleUtlItem(const COleUtlItem&) = delete;
  COleUtlItem& operator=(const COleUtlItem&) = delete;

  uint32_t GetClassTypeWord() const { return typeWord_; }
  void SetClassTypeWord(uint32_t word) { typeWord_ = word; }
  int GetOleType() const { return oleType_; }
  void SetOleType(int type) { oleType_ = type; }
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }
  // The extent as the server last reported it (HIMETRIC); 0 for not reported.
  void GetServerExtent(int32_t* width, int32_t* height) const;
  void SetServerExtent(int32_t width, int32_t height);
  RECT& Position() { return position_; }
  const RECT& Position() const { return position_; }
  int32_t GetItemNumber() const { return number_; }
  void SetItemNumber(int32_t number) { number_ = number; }
  int32_t GetSecondNumber() const { return secondNumber_; }
  void SetSecondNumber(int32_t number) { secondNumber_ = number; }
  int GetDrawAspect() const { return drawAspect_; }
  void SetDrawAspect(int aspect) { drawAspect_ = aspect; }
  // The icon the item shows while its draw aspect is the icon.
  const OleUtlIconInfo& GetIconInfo() const { return iconInfo_; }
  void SetIconInfo(OleUtlIconInfo info) { iconInfo_ = std::move(info); }
  // The native presentation the server delivered; empty when none.
  const std::vector<uint8_t>& GetNativePresentation() const { return presentation_; }
  void SetNativePresentation(std::vector<uint8_t> bytes) { presentation_ = std::move(bytes); }
  COleUtlItemContainer* GetContainer() const { return container_; }
  // 1 once the item's data changed since it was last saved.
  int32_t GetDirtyWord() const { return dirty_; }
  void SetDirtyWord(int32_t dirty) { dirty_ = dirty; }

  // The item's own close operation: closes its object (when asked to with
  // 1) and returns it to the loaded state. Failures arrive as exceptions.
  virtual void Close(int closeObject);
  // Whether the container keeps the item; the container's clean-up asks.
  virtual int IsItemKept() { return 1; }
  // A notification of the item's object (kOleUtl...); the base ignores it.
  virtual void OnChange(int notification, int32_t value) {}
  // Copies the library's words of the item into a new item of the same
  // base (the container's copy operations).
  virtual void CopyLibraryWordsTo(COleUtlItem& copy) const;
  // The library's part of the item in the document's stream: its words
  // (class type word, OLE type, numbers, position, draw aspect, server
  // extent), little-endian. Load answers STG_E_READFAULT for a short stream.
  virtual HRESULT SaveLibraryPart(IStream* stream) const;
  virtual HRESULT LoadLibraryPart(IStream* stream);

 private:
  friend class COleUtlItemContainer;

  uint32_t typeWord_;
  int oleType_;
  int state_ = kOleUtlStateLoaded;
  int32_t serverWidth_ = 0;
  int32_t serverHeight_ = 0;
  RECT position_{};
  int32_t number_ = 0;
  int32_t secondNumber_ = 0;
  int drawAspect_ = kOleUtlAspectContent;
  OleUtlIconInfo iconInfo_;
  std::vector<uint8_t> presentation_;
  int32_t dirty_ = 0;
  COleUtlItemContainer* container_ = nullptr;
};

// Linked, embedded and control items.
//
// An item advises its object with its own sink while it holds the object:
// the object's save becomes OnChange(kOleUtlSaved), its close brings the
// item back to the loaded state and becomes OnChange(kOleUtlClosed), a
// data or view change OnChange(kOleUtlChanged) and a rename
// OnChange(kOleUtlRenamed).
//
// The item is also its object's site (IOleClientSite and IOleInPlaceSite,
// handed to the object with it): what the server asks of the site while
// it opens the object or activates it in place becomes the in-place
// callbacks below, which the component's classes override.
class COleUtlClientItem : public COleUtlItem {
 public:
  COleUtlClientItem(uint32_t typeWord, int oleType);
  ~COleUtlClientItem() override;

  // The item's OLE object; the item holds a reference while it has one.
  IUnknown* GetObject() const { return object_; }
  void SetObject(IUnknown* object);
  // The storage the item's object lives in, when the item keeps one; the
  // item holds a reference.
  IStorage* GetStorage() const { return storage_; }
  void SetStorage(IStorage* storage);
  // The sink the item advises its object with.
  IAdviseSink* GetAdviseSink() { return &sink_; }
  const std::u16string& GetProgIDText() const { return progId_; }
  void SetProgIDText(std::u16string text) { progId_ = std::move(text); }
  // 1 from the creation of a new object until its server first reports.
  int32_t GetFreshMark() const { return fresh_; }
  void SetFreshMark(int32_t mark) { fresh_ = mark; }
  // Set by the item's owner when the server closes the item's object.
  int32_t GetClosedMark() const { return closed_; }
  void SetClosedMark(int32_t mark) { closed_ = mark; }

  // The record the item's object is made from data by
  // (bwoleutl/OleUtlItemFromData.h).
  OleUtlItemRecord& Record() { return record_; }
  const OleUtlItemRecord& Record() const { return record_; }
  // Makes the item's object from the data object (the library's
  // container calls make the item and call this): with the format record
  // (or null), shown as an icon with the flag, the creation kind being the
  // render option. The base takes the record as given and makes the object
  // (OleUtlCreateItemFrom, or OleUtlCreateIconItemFrom with the flag); the
  // owner's classes override it with their choice of format and their
  // fallbacks. 0 or the failing code.
  virtual HRESULT CreateFromData(IDataObject* data, const FORMATETC* format, int asIcon,
                                 DWORD kind);

  void Close(int closeObject) override;
  void CopyLibraryWordsTo(COleUtlItem& copy) const override;
  // Adds the ProgID text (a u32 count of UTF-16 units and the units).
  HRESULT SaveLibraryPart(IStream* stream) const override;
  HRESULT LoadLibraryPart(IStream* stream) override;

  // The site the item's object gets (IOleClientSite; IOleInPlaceSite by
  // QueryInterface). It lives as long as the item.
  IOleClientSite* GetClientSite() { return &site_; }
  // The window the item's object was last given a verb in (OleUtlDoVerb):
  // the site's window, whose client coordinates the positions are in.
  HWND GetActivationWindow() const { return activationWindow_; }
  void SetActivationWindow(HWND window) { activationWindow_ = window; }

  // In-place activation, as the server reports it to the item's site.
  // The library's own steps move the item's state; each change is reported
  // as OnChange(kOleUtlChangedState, new state) before the state is set, so
  // that the owner still reads the state it leaves.
  // Whether the object may activate in place: 1 unless it shows an icon.
  virtual int CanActivate();
  // The object is in place active (48).
  virtual void OnActivated();
  // The object is UI active (64).
  virtual void OnUIActivated();
  // The object gave up its UI and stays in place active (48).
  virtual void OnUIDeactivated(int undoable);
  // The object left the item's window: loaded (16).
  virtual void OnDeactivated();
  // The server asks to move or size the object (client coordinates of the
  // activation window): the object takes the rectangle with the clip
  // rectangle (OleUtlSetItemRects). 1 when it did, else 0.
  virtual int OnChangeItemPosition(const RECT& position);
  // The rectangle the object takes in the activation window: the position
  // rectangle. 0 when no rectangle can be given.
  virtual int GetItemPosition(RECT* position);
  // What of the activation window the object may show: its client area
  // (the position rectangle without a window).
  virtual void GetClipRect(RECT* clip);
  // An interface the owner adds to the object's site (a control's
  // container interfaces), without a reference; null for none.
  virtual IUnknown* QuerySiteInterface(REFIID) { return nullptr; }

 private:
  // The object's site. Lives as long as the item; the object's references
  // do not own it.
  class Site : public IOleClientSite, public IOleInPlaceSite {
   public:
    explicit Site(COleUtlClientItem& item) : item_(item) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // IOleClientSite: a save the server asks for marks the item's data
    // changed (it is saved with its document); showing the object in the
    // server's own window makes the item open (32), hiding it loaded.
    HRESULT SaveObject() override;
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL show) override;
    // IOleInPlaceSite: each call goes to the item's callback.
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT CanInPlaceActivate() override;
    HRESULT OnInPlaceActivate() override;
    HRESULT OnUIActivate() override;
    HRESULT GetWindowContext(RECT* position, RECT* clip) override;
    HRESULT OnUIDeactivate(BOOL undoable) override;
    HRESULT OnInPlaceDeactivate() override;
    HRESULT OnPosRectChange(LPCRECT position) override;

   private:
    COleUtlClientItem& item_;
  };
  // Reports the change of state, then makes it; nothing for the same state.
  void MoveToState(int state);
  friend LRESULT OleUtlChangeItemState(COleUtlItemContainer*, WPARAM, LPARAM);
  // Gives the object the item's site, or takes it back (only when the
  // object still has it: an object shared with an edit copy keeps the
  // copy's).
  void AttachSite(IUnknown* object);
  void DetachSite(IUnknown* object);

  // Lives as long as the item; the object's references do not own it.
  class Sink : public IAdviseSink {
   public:
    explicit Sink(COleUtlClientItem& item) : item_(item) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnDataChange(FORMATETC*, STGMEDIUM*) override;
    void OnViewChange(DWORD, LONG) override;
    void OnRename(IMoniker*) override;
    void OnSave() override;
    void OnClose() override;

   private:
    COleUtlClientItem& item_;
  };
  void Unadvise();

  Sink sink_;
  Site site_;
  HWND activationWindow_ = nullptr;
  DWORD adviseCookie_ = 0;
  IUnknown* object_ = nullptr;
  std::u16string progId_;
  int32_t fresh_ = 0;
  int32_t closed_ = 0;
  IStorage* storage_ = nullptr;
  OleUtlItemRecord record_;
};

class COleUtlEmbedItem : public COleUtlClientItem {
 public:
  COleUtlEmbedItem() : COleUtlClientItem(kOleUtlTypeWordObject, kOleUtlTypeEmbed) {}

 protected:
  COleUtlEmbedItem(uint32_t typeWord, int oleType) : COleUtlClientItem(typeWord, oleType) {}
};

// Link update options (IOleLink's OLEUPDATE_ALWAYS and OLEUPDATE_ONCALL).
inline constexpr int kOleUtlUpdateAlways = 1;
inline constexpr int kOleUtlUpdateOnCall = 3;

// A linked item: its object is the system's link object (com/OleLink.h),
// which names the source, keeps the update option and is saved, loaded and
// copied with both.
class COleUtlLinkItem : public COleUtlClientItem {
 public:
  COleUtlLinkItem() : COleUtlClientItem(kOleUtlTypeWordObject, kOleUtlTypeLink) {}
  // The link object's update option; 0 without a link object.
  int GetUpdateOption() const;
  // Hands the option to the link object: its answer; E_FAIL without one.
  HRESULT SetUpdateOption(int option);
};

// How a control item is read from a document's storage: 0 asks the
// library (which reads the control's object), 1 reads the object, 3 leaves
// the item without reading anything.
inline constexpr int kOleUtlLoadAsLibrary = 0;
inline constexpr int kOleUtlLoadObject = 1;
inline constexpr int kOleUtlLoadNothing = 3;

class COleUtlOcxItem : public COleUtlEmbedItem {
 public:
  COleUtlOcxItem() : COleUtlEmbedItem(kOleUtlTypeWordControl, kOleUtlTypeEmbed) {}
  // The load mode the item was last read with (0 before it was read).
  int GetLoadMode() const { return loadMode_; }
  void SetLoadMode(int mode) { loadMode_ = mode; }
  // 1 once the item's control was made from a document's storage.
  int32_t GetCreatedWord() const { return created_; }
  void SetCreatedWord(int32_t created) { created_ = created; }

 private:
  int loadMode_ = kOleUtlLoadAsLibrary;
  int32_t created_ = 0;
};

class COleUtlStaticItem : public COleUtlItem {
 public:
  COleUtlStaticItem() : COleUtlItem(kOleUtlTypeWordStatic, kOleUtlTypeStatic) {}
};

class COleUtlKXItem : public COleUtlItem {
 public:
  COleUtlKXItem() : COleUtlItem(kOleUtlTypeWordKX, kOleUtlTypeStatic) {}
};

// The class of a client item's object (IPersist), else the class its
// ProgID text names; 16 zero bytes when neither is known.
CLSID OleUtlGetItemClsid(const COleUtlClientItem* item);
// The ProgID of a class as the registry names it; empty when it names none.
std::u16string OleUtlGetClassProgID(REFCLSID clsid);
// The ProgID of a client item's class, else the item's own ProgID text.
std::u16string OleUtlGetItemProgID(const COleUtlClientItem* item);

// The run-time class tests of the item bases.
bool OleUtlIsClientItem(const COleUtlItem* item);
bool OleUtlIsEmbedItem(const COleUtlItem* item);
bool OleUtlIsLinkItem(const COleUtlItem* item);
bool OleUtlIsOcxItem(const COleUtlItem* item);
