// CPageSetups: a list of named page setups that belong to no document, in
// the order they were added. The application core makes it by its ProgID
// to load, edit and save a page-setup file; macros reach its members by
// name. The list holds a reference on each of its setups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/PageSetup.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_IPageSetups = com::MakeGuid("205228F1-F42D-11D3-BBF9-00E0290F0CA4");
inline constexpr CLSID CLSID_PageSetups = com::MakeGuid("92C6F270-44CC-11D3-8C60-0000F82442C7");
inline constexpr char16_t kPageSetupsProgId[] = u"BW.DrawingPageSetups.2";

class CPageSetups : public CCmdTarget {
  DECLARE_DYNCREATE(CPageSetups)

 public:
  CPageSetups();
  ~CPageSetups() override;

  // The first setup of that name (exact comparison), or null.
  CPageSetup* Find(std::u16string_view name) const;
  // The setup of that name; a new one with the defaults, appended and tied
  // to the collection, when there is none.
  CPageSetup* Add(std::u16string_view name);
  // Removes the first setup of that name; false when there is none.
  bool Delete(std::u16string_view name);
  const std::vector<CPageSetup*>& List() const { return list_; }
  // Replaces the whole list with setups, taking over their references.
  void ReplaceList(std::vector<CPageSetup*> setups);

  void NewEnum(shared::ArgFrame* frame, shared::ScriptValue* result);
  void Item(shared::ArgFrame* frame, shared::ScriptValue* result);
  void AddMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void DeleteMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetCount(shared::ArgFrame* frame, shared::ScriptValue* result);
  void LoadMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveMember(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  void ReleaseAll();

  std::vector<CPageSetup*> list_;
};

// A new setup with its defaults, named and tied to collection (which does
// not take it into its list), holding the caller's reference.
CPageSetup* CreateCollectionPageSetup(CPageSetups* collection, std::u16string_view name);
