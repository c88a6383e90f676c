// The members of a record of named values (the run time's array keyed by
// text) by name, as the page setup and the print job take them; a missing
// name gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bwpre/Record.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

class NamedRecordReader {
 public:
  explicit NamedRecordReader(const shared::ScriptValue& record) : record_(record) {}
  const shared::ScriptValue* Find(const char16_t* name) const {
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(name));
    const SprValue* found = SprArrayFind(&record_, &key);
    if (!found) return nullptr;
    return static_cast<const shared::ScriptValue*>(SprValueResolve(found));
  }
  bool Has(const char16_t* name) const { return Find(name) != nullptr; }
  std::optional<std::u16string> Text(const char16_t* name) const {
    const shared::ScriptValue* value = Find(name);
    if (!value) return std::nullopt;
    shared::CScriptString holder;
    value->ToScriptString(holder);
    return std::u16string(holder.View());
  }
  std::optional<double> Real(const char16_t* name) const {
    const shared::ScriptValue* value = Find(name);
    if (!value) return std::nullopt;
    return value->ToReal();
  }
  std::optional<int32_t> Long(const char16_t* name) const {
    const shared::ScriptValue* value = Find(name);
    if (!value) return std::nullopt;
    return value->ToLong();
  }
  std::optional<bool> Boolean(const char16_t* name) const {
    const shared::ScriptValue* value = Find(name);
    if (!value) return std::nullopt;
    return value->ToBoolean();
  }

 private:
  const shared::ScriptValue& record_;
};
