// Member handlers shared by the setup and style objects: a field read and
// written as the type its member shows, after the usual prologue (no
// document: 0x20209B9; else the run time's error state cleared). Each takes
// the field as a pointer to member, so a member table names the handler of
// a field as GetShortField<&CThing::m_value>.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/SetupDocument.h"
#include "shared/Binding.h"
#include "shared/ScriptValue.h"

namespace setup_members {

template <typename T>
struct FieldOwner;
template <typename C, typename V>
struct FieldOwner<V C::*> {
  using type = C;
};
template <auto Field>
using OwnerOf = typename FieldOwner<decltype(Field)>::type;

template <auto Field>
void GetShortField(OwnerOf<Field>& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetShort(static_cast<int16_t>(o.*Field));
}
template <auto Field>
void PutShortField(OwnerOf<Field>& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.*Field = frame->GetShortArg(0);
}

template <auto Field>
void GetLongField(OwnerOf<Field>& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetLong(static_cast<int32_t>(o.*Field));
}
template <auto Field>
void PutLongField(OwnerOf<Field>& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.*Field = frame->GetLongArg(0);
}

template <auto Field>
void GetRealField(OwnerOf<Field>& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetDouble(o.*Field);
}
template <auto Field>
void PutRealField(OwnerOf<Field>& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.*Field = frame->GetRealArg(0);
}

// A 32-bit truth value: any non-zero value reads as true.
template <auto Field>
void GetBoolField(OwnerOf<Field>& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetBoolean(o.*Field != 0);
}
template <auto Field>
void PutBoolField(OwnerOf<Field>& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.*Field = frame->GetBooleanArg(0) ? 1 : 0;
}

template <auto Field>
void GetByteField(OwnerOf<Field>& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetByte(static_cast<uint8_t>(o.*Field));
}
template <auto Field>
void PutByteField(OwnerOf<Field>& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.*Field = static_cast<uint8_t>(frame->GetArg(0).ToByteChecked());
}

// A length kept as an internal length (1/40 mm), shown in the document's
// user unit: read back in the unit of the document that asks.
template <auto Field>
void GetLengthField(OwnerOf<Field>& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetDouble(o.m_pDocument->LengthToUser(o.*Field));
}
template <auto Field>
void PutLengthField(OwnerOf<Field>& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.*Field = o.m_pDocument->LengthToInternalX(frame->GetRealArg(0));
}

// The application's program-wide values.
template <typename Owner, SetupAppValue Which>
void GetAppShort(Owner& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetShort(static_cast<int16_t>(o.m_pDocument->GetAppValue(Which)));
}
template <typename Owner, SetupAppValue Which>
void PutAppShort(Owner& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.m_pDocument->SetAppValue(Which, frame->GetShortArg(0));
}
template <typename Owner, SetupAppValue Which>
void GetAppLong(Owner& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetLong(o.m_pDocument->GetAppValue(Which));
}
template <typename Owner, SetupAppValue Which>
void PutAppLong(Owner& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.m_pDocument->SetAppValue(Which, frame->GetLongArg(0));
}
template <typename Owner, SetupAppValue Which>
void GetAppBool(Owner& o, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  result->SetBoolean(o.m_pDocument->GetAppValue(Which) != 0);
}
template <typename Owner, SetupAppValue Which>
void PutAppBool(Owner& o, shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(o.m_pDocument);
  o.m_pDocument->SetAppValue(Which, frame->GetBooleanArg(0) ? 1 : 0);
}

}  // namespace setup_members
