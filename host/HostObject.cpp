/*
 * Gives script code an object whose members are looked up by name at run time, and helpers that
 * read members of such objects back. The owner fills tables of methods, forwards and properties; a
 * caller then asks GetMemberId for a number and hands it, or the name itself, to InvokeMember.
 * That call tries forwards first, then methods, then the object's own properties, and last the
 * inner object. Every table is keyed by the folded name, so the setters and the lookups must fold
 * alike.
 */
#include "HostObject.h"

#include <algorithm>

#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"

namespace host {

HostObject::~HostObject() { ReleaseValues(); }

// The entries stay in properties_ and only their values are released, so GetMemberId still knows
// the names afterwards. The destructor runs this too.
void HostObject::ReleaseValues() {
  for (auto& [name, value] : properties_) SprValueRelease(&value);
  SetInner(nullptr);
}

void HostObject::SetInner(IScriptObject* inner) {
  // The new object is referenced before the old one is released, so setting the same inner object
  // again cannot drop its last reference in between.
  if (inner) inner->AddRef();
  if (inner_) inner_->Release();
  inner_ = inner;
}

// Only a to z are raised: "Path" and "PATH" meet as one key, while letters outside ASCII keep
// their case and stay distinct.
std::u16string HostObject::Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

void HostObject::SetMethod(const std::u16string& name, Method method) {
  methods_[Folded(name)] = std::move(method);
}

void HostObject::SetForward(const std::u16string& name, Target target) {
  forwards_[Folded(name)] = std::move(target);
}

void HostObject::SetProperty(const std::u16string& name, const SprValue& value) {
  // A new name starts as an empty value, so the copy below has a valid value to replace.
  auto [slot, added] = properties_.try_emplace(Folded(name), SprEmptyValue);
  SprValueCopy(&slot->second, &value);
}

void HostObject::SetLong(const std::u16string& name, int32_t value) {
  SprValue v = SprEmptyValue;
  v.tag = kSprLongTag;
  v.payload.i32 = value;
  SetProperty(name, v);
}

void HostObject::SetBoolean(const std::u16string& name, bool value) {
  SprValue v = SprEmptyValue;
  v.tag = kSprBooleanTag;
  v.payload.u8 = value ? 1 : 0;
  SetProperty(name, v);
}

void HostObject::SetText(const std::u16string& name, const std::u16string& text) {
  SprValue v = SprEmptyValue;
  // One unit more than the text is allocated for the closing zero: "abc" takes 4 units, with the
  // zero at index 3. TextOf takes that unit off again.
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  std::copy(text.begin(), text.end(), block->units);
  block->units[text.size()] = 0;
  v.tag = kSprOwnedStringTag;
  v.payload.ptr = block;
  SetProperty(name, v);
  // The property has its own hold by now; this gives up the local one.
  SprValueRelease(&v);
}

void HostObject::SetObject(const std::u16string& name, IScriptObject* object) {
  SprValue v = SprEmptyValue;
  StoreObject(&v, object);
  SetProperty(name, v);
  SprValueRelease(&v);
}

// A missing name reads as the empty value, so the caller cannot tell it from a property that is
// empty.
const SprValue& HostObject::Property(const std::u16string& name) const {
  auto found = properties_.find(Folded(name));
  return found == properties_.end() ? SprEmptyValue : found->second;
}

HRESULT HostObject::QueryInterface(REFIID iid, void** object) {
  if (iid == IID_IUnknown || iid == IID_IScriptObject) {
    *object = static_cast<IScriptObject*>(this);
    AddRef();
    return S_OK;
  }
  if (otherInterface) {
    if (IUnknown* other = otherInterface(iid)) {
      // otherInterface hands back a borrowed pointer; the reference the caller will release is
      // added here.
      other->AddRef();
      *object = other;
      return S_OK;
    }
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT HostObject::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

LONG HostObject::GetMemberId(const char16_t* name) {
  const std::u16string key = Folded(name);
  if (!methods_.count(key) && !properties_.count(key) && !forwards_.count(key) &&
      (!inner_ || inner_->GetMemberId(name) == kSprUnknownMember)) {
    return kSprUnknownMember;
  }
  // An id is the name's place in ids_ plus one: the first name asked for gets 1, the next new one
  // 2. Names are only appended, so an id once given keeps its meaning. Names of the inner object
  // get ids here too, never the inner object's own.
  auto it = std::find(ids_.begin(), ids_.end(), key);
  if (it == ids_.end()) it = ids_.insert(ids_.end(), key);
  return static_cast<LONG>(it - ids_.begin()) + 1;
}

void HostObject::InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                              SprValue* result) {
  std::u16string key;
  // A given name wins over the id. An id that matches nothing leaves the key empty.
  if (name) {
    key = Folded(name);
  } else if (id >= 1 && static_cast<size_t>(id) <= ids_.size()) {
    key = ids_[static_cast<size_t>(id - 1)];
  } else if (id == kSprNewEnumMember) {
    // A collection's enumerator, asked for by its id, is its "_NewEnum".
    key = Folded(u"_NewEnum");
  }
  if (auto forward = forwards_.find(key); forward != forwards_.end()) {
    IScriptObject* target = forward->second();
    if (result) SprValueRelease(result);
    if (!target) return;
    // The forward's target comes with a reference that this call owns; the holder releases it when
    // the block is left.
    struct Held {
      IScriptObject* object;
      ~Held() { object->Release(); }
    } held{target};
    const LONG targetId = target->GetMemberId(key.c_str());
    if (targetId == kSprUnknownMember) SprRaiseError(SprErrMemberNotFound);
    target->InvokeMember(targetId, key.c_str(), flags, frame, result);
    return;
  }
  std::vector<const SprValue*> args;
  for (uint32_t i = 0; frame && i < frame->count; ++i) {
    // Arguments lie on the run time's value stack from frame->first on: first 10 and count 2 read
    // slots 10 and 11. Each is resolved before use.
    args.push_back(SprValueResolve(SprStackAt(&SprValueStack, frame->first + i)));
  }
  if (auto method = methods_.find(key); method != methods_.end()) {
    SprValueRelease(result);
    method->second(args, result);
    return;
  }
  auto property = properties_.find(key);
  if (property == properties_.end()) {
    if (inner_ && !key.empty()) {
      // The inner object numbers its members itself, so its id is looked up anew by name instead
      // of passing on the one received.
      const LONG innerId = inner_->GetMemberId(key.c_str());
      if (innerId != kSprUnknownMember) {
        inner_->InvokeMember(innerId, key.c_str(), flags, frame, result);
        return;
      }
    }
    SprRaiseError(SprErrMemberNotFound);
  }
  if (flags == kSprInvokePut || flags == kSprInvokePutRef) {
    if (args.empty()) SprRaiseError(SprErrArgumentNotOptional);
    // The value to store is the last argument; earlier ones are ignored. Only a name already in
    // properties_ gets here, so a put never creates a property.
    SprValueCopy(&property->second, args.back());
    return;
  }
  SprValueCopy(result, &property->second);
}

void HostObject::ToObjectValue(SprValue* value) { StoreObject(value, this); }

std::u16string TextOf(const SprValue& value) {
  SprStringHolder holder{kSprStringBorrowed, nullptr};
  SprToString(&value, &holder);
  // The count includes the closing zero, which is left out. The text is copied before an owned
  // block is freed.
  std::u16string text(holder.block->units, holder.block->count - 1);
  if (holder.kind == kSprStringOwned) SprStringFree(holder.block);
  return text;
}

// The value must be initialised beforehand, since what it holds is released first. A null object
// is stored as the run time's Nothing object, so the value still holds an object.
void StoreObject(SprValue* value, IScriptObject* object) {
  SprValueRelease(value);
  if (!object) {
    SprNothingObject->ToObjectValue(value);
    return;
  }
  object->AddRef();
  value->tag = kSprOwnedObjectTag;
  value->payload.object = object;
}

namespace {

// Reads the property into value (released by the caller); false when the
// object is null or has no such member.
bool ReadProperty(IScriptObject* object, const char16_t* name, SprValue* value) {
  if (!object) return false;
  const LONG id = object->GetMemberId(name);
  if (id == kSprUnknownMember) return false;
  // The read passes no arguments, so the frame is an empty one at the stack's top.
  SprArgFrame frame{SprValueStack.top, 0, 0, 0};
  object->InvokeMember(id, name, kSprInvokeGet, &frame, value);
  return true;
}

struct HeldValue {
  SprValue value = SprEmptyValue;
  ~HeldValue() { SprValueRelease(&value); }
};

}  // namespace

// The caller owns the reference returned. Null stands alike for a missing member, a value that is
// no object and the Nothing object.
IScriptObject* PropertyObject(IScriptObject* object, const char16_t* name) {
  HeldValue read;
  if (!ReadProperty(object, name, &read.value)) return nullptr;
  const SprValue* held = SprValueResolve(&read.value);
  if (SprTypeOf(held->tag) != kSprTypeObject || !held->payload.object ||
      held->payload.object == SprNothingObject) {
    return nullptr;
  }
  IScriptObject* found = held->payload.object;
  // Referenced before the read value is released on return, which might otherwise drop the last
  // reference.
  found->AddRef();
  return found;
}

// A missing member gives the same empty text as a member whose text is empty.
std::u16string PropertyText(IScriptObject* object, const char16_t* name) {
  HeldValue read;
  if (!ReadProperty(object, name, &read.value)) return u"";
  return TextOf(read.value);
}

}  // namespace host
