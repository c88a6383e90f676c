// The classes the insert-object dialogs offer: the ProgID keys of
// HKEY_CLASSES_ROOT whose class the dialog's sink accepts, with their
// display names.
#pragma once

#include <string_view>

#include "com/Guid.h"
#include "win/Registry.h"

namespace core {

class InsertableClassSink {
 public:
  virtual ~InsertableClassSink() = default;
  // Whether the class of the ProgID key (open for reading under root) is
  // offered.
  virtual bool Accepts(HKEY root, HKEY key, REFCLSID clsid) = 0;
  // An offered class and the key's default value, its display name.
  virtual void Add(REFCLSID clsid, std::u16string_view displayName) = 0;
};

// The insertable rule for a class's ProgID key (open for reading): a
// subkey "NotInsertable" refuses it; otherwise "Insertable" admits it, and
// so does an OLE 1 class whose key has "protocol\StdFileEditing\server".
bool IsInsertableClassKey(HKEY key, REFCLSID clsid);

// The sink that offers the classes of the insertable rule.
class InsertableRuleSink : public InsertableClassSink {
 public:
  bool Accepts(HKEY, HKEY key, REFCLSID clsid) override { return IsInsertableClassKey(key, clsid); }
};

// Walks the keys of HKEY_CLASSES_ROOT in their order. Keys whose name
// takes more than 63 bytes are passed over, as are names that begin with a
// dot and have fewer than 5 characters (file extensions) and names that
// are no registered ProgID.
void EnumInsertableClasses(InsertableClassSink& sink);

}  // namespace core
