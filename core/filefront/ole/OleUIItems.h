// The document's OLE objects as the links and convert dialogs see them: a
// list filled on first use from the component's collection
// ("Document.OLEObjects") and one item per object, every operation a call of
// the object's member by name. The component owns the objects; these hold
// references and translate calls.
//
// Each call looks the member up by name at every call. A name the object
// does not know returns DISP_E_UNKNOWNNAME from the operations that answer
// an HRESULT; a member that fails returns its error as an HRESULT (one
// already an HRESULT as it is, any other code as 0x800A0000 | its low 16
// bits). Getters that answer a value answer their failure value instead.
#pragma once

#include <cstdint>
#include <string>

#include "bwpre/ScriptObject.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "zidu/Collections.h"

namespace core {

class CBxOleUIItem;

class CBxOleUIItemList : public CObject {
  DECLARE_DYNAMIC(CBxOleUIItemList)

 public:
  CBxOleUIItemList() = default;
  // Deletes every item.
  ~CBxOleUIItemList() override;

  virtual void AddItem(CBxOleUIItem* item);
  // Takes the item out without deleting it.
  virtual void RemoveItem(CBxOleUIItem* item);
  // Loads the list first when it is not loaded; null for an empty list.
  virtual POSITION GetHeadPosition();
  virtual CBxOleUIItem* GetNext(POSITION& position);
  virtual void Load();
  virtual int GetCount();

  bool IsLoaded() const { return loaded_ != FALSE; }

 protected:
  CPtrList items_;
  BOOL loaded_ = FALSE;
  int count_ = 0;
};

class CBxOCXUIItemList : public CBxOleUIItemList {
  DECLARE_DYNAMIC(CBxOCXUIItemList)

 public:
  // Takes over one reference of collection (which may be null).
  explicit CBxOCXUIItemList(IScriptObject* collection) : collection_(collection) {}
  ~CBxOCXUIItemList() override;

  // Asks "Item" for each index 1..count; an index that fails is passed over.
  void Load() override;
  // "Count" until the list is loaded, then the cached count.
  int GetCount() override;
  // The collection's "_NewEnum" (the caller's reference), or null.
  virtual IUnknown* GetNewEnum();

 private:
  IScriptObject* collection_;
};

class CBxOleUIItem : public CObject {
  DECLARE_DYNAMIC(CBxOleUIItem)

 public:
  // An item with an owner appends itself to it.
  explicit CBxOleUIItem(CBxOleUIItemList* owner = nullptr);
  ~CBxOleUIItem() override;

  CBxOleUIItemList* Owner() const { return owner_; }
  void SetOwner(CBxOleUIItemList* owner) { owner_ = owner; }

  // The class of the ProgID.
  virtual HRESULT GetClassId(CLSID* clsid);
  virtual HRESULT GetProgId(std::u16string* progId);
  virtual int16_t GetOleType();
  virtual HRESULT GetUserTypeName(std::u16string* name);
  virtual BOOL IsSelected();
  virtual BOOL GetDisplayAsIcon();
  virtual HRESULT SetDisplayAsIcon(BOOL asIcon);
  // The icon index, or -1 (texts emptied on a failed call).
  virtual int GetIconInfo(std::u16string* file, std::u16string* label);
  virtual HRESULT SetIconInfo(const char16_t* file, const char16_t* label, int index);
  virtual HRESULT DoVerb(int32_t verb);
  virtual HRESULT SetAutoUpdate(BOOL autoUpdate);
  virtual BOOL GetAutoUpdate();
  virtual HRESULT SetLinkLock(BOOL lock);
  virtual BOOL GetLinkLock();
  virtual HRESULT SetLinkSource(const char16_t* file, const char16_t* item);
  virtual HRESULT GetLinkSource(std::u16string* file, std::u16string* item);
  virtual HRESULT UpdateFromServer();
  virtual HRESULT BreakLink();
  virtual HRESULT ActivateAs(const char16_t* progId);
  virtual HRESULT ConvertTo(const char16_t* progId);
  // The clipboard format the object's data is stored under; 0 on failure.
  virtual CLIPFORMAT GetDocFormat();

  // The classes that can read and write (or read) the object's format;
  // with a format of 0 the previous list stays.
  void BeginReadWriteClassList();
  void BeginReadClassList();
  // The next listed class and, when the registry has one, its full user
  // type name. FALSE when there is no list or it is done.
  BOOL NextListedClass(CLSID* clsid, std::u16string* userType);
  // The next listed class's ProgID (task memory, the caller frees it).
  BOOL NextListedProgId(LPOLESTR* progId);

 private:
  void BeginClassList(bool readWrite);

  CBxOleUIItemList* owner_ = nullptr;
  IEnumGUID* classes_ = nullptr;
};

class CBxOCXUIItem : public CBxOleUIItem {
  DECLARE_DYNAMIC(CBxOCXUIItem)

 public:
  // Takes over one reference of object (which may be null).
  CBxOCXUIItem(IScriptObject* object, CBxOleUIItemList* owner);
  ~CBxOCXUIItem() override;

  HRESULT GetProgId(std::u16string* progId) override;
  int16_t GetOleType() override;
  HRESULT GetUserTypeName(std::u16string* name) override;
  BOOL IsSelected() override;
  BOOL GetDisplayAsIcon() override;
  HRESULT SetDisplayAsIcon(BOOL asIcon) override;
  int GetIconInfo(std::u16string* file, std::u16string* label) override;
  HRESULT SetIconInfo(const char16_t* file, const char16_t* label, int index) override;
  HRESULT DoVerb(int32_t verb) override;
  HRESULT SetAutoUpdate(BOOL autoUpdate) override;
  BOOL GetAutoUpdate() override;
  HRESULT SetLinkLock(BOOL lock) override;
  BOOL GetLinkLock() override;
  HRESULT SetLinkSource(const char16_t* file, const char16_t* item) override;
  HRESULT GetLinkSource(std::u16string* file, std::u16string* item) override;
  HRESULT UpdateFromServer() override;
  HRESULT BreakLink() override;
  HRESULT ActivateAs(const char16_t* progId) override;
  HRESULT ConvertTo(const char16_t* progId) override;
  CLIPFORMAT GetDocFormat() override;

 private:
  IScriptObject* object_;
};

}  // namespace core
