// Member handlers that many attribute objects share, as templates over the
// field they read or write: each runs the handler prologue on the object's
// document first. A put "on change" stores a differing value and sets a
// pending attribute-change bit on the document; an equal value sets none.
#pragma once

#include <cstdint>
#include <type_traits>

#include "objectmodel/attributes/AttributeDocument.h"
#include "shared/Binding.h"
#include "shared/ScriptValue.h"

template <typename Pointer>
struct AttributeFieldOwner;
template <typename C, typename T>
struct AttributeFieldOwner<T C::*> {
  using type = C;
  using value = T;
};

template <auto Field>
using AttributeOwnerOf = typename AttributeFieldOwner<decltype(Field)>::type;

// A short, long (colours kept unsigned read as signed) or double field.
template <auto Field>
void GetAttributeField(AttributeOwnerOf<Field>& object, shared::ArgFrame*,
                       shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(object.m_pDocument);
  using T = typename AttributeFieldOwner<decltype(Field)>::value;
  if constexpr (std::is_same_v<T, double>) {
    result->SetDouble(object.*Field);
  } else if constexpr (sizeof(T) == 4) {
    result->SetLong(static_cast<int32_t>(object.*Field));
  } else {
    result->SetShort(static_cast<int16_t>(object.*Field));
  }
}

template <auto Field>
typename AttributeFieldOwner<decltype(Field)>::value AttributeArgument(shared::ArgFrame* frame) {
  using T = typename AttributeFieldOwner<decltype(Field)>::value;
  if constexpr (std::is_same_v<T, double>) {
    return frame->GetRealArg(0);
  } else if constexpr (sizeof(T) == 4) {
    return static_cast<T>(frame->GetLongArg(0));
  } else {
    return static_cast<T>(frame->GetShortArg(0));
  }
}

template <auto Field>
void PutAttributeField(AttributeOwnerOf<Field>& object, shared::ArgFrame* frame,
                       shared::ScriptValue*) {
  shared::DeziHandlerPrologue(object.m_pDocument);
  object.*Field = AttributeArgument<Field>(frame);
}

template <auto Field, uint32_t Flag>
void PutAttributeOnChange(AttributeOwnerOf<Field>& object, shared::ArgFrame* frame,
                          shared::ScriptValue*) {
  shared::DeziHandlerPrologue(object.m_pDocument);
  const auto value = AttributeArgument<Field>(frame);
  if (object.*Field == value) return;
  object.*Field = value;
  AttributeDocumentOf(object.m_pDocument).AddPendingAttributeChanges(Flag);
}

// A member whose handler does nothing after the prologue (the result stays
// as the run time prepared it).
template <typename C>
void DoAttributeNothing(C& object, shared::ArgFrame*, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(object.m_pDocument);
}

// The owner as Parent, with a new reference; nothing written when the
// object has none.
template <auto Owner>
void GetAttributeOwner(AttributeOwnerOf<Owner>& object, shared::ArgFrame*,
                       shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(object.m_pDocument);
  if (object.*Owner) shared::ReturnObject(result, object.*Owner);
}
