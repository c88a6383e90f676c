// Builds a class's name tables at compile time from a declarative member
// list: name entries (upper case, hashed), handler records with their
// minimum counts, parameter descriptors, elements, defaults, ranges and
// signature bytes, the member table in id order and the index sorted by
// signed hash. Identical names, minimum words, elements and signatures are
// one object each, shared by every class that uses them. Two names of one
// class with the same hash do not compile.
//
//   struct CThing : CCmdTarget {
//     void GetSize(ArgFrame*, ScriptValue*);
//     void SetSize(ArgFrame*, ScriptValue*);
//     void Scale(ArgFrame*, ScriptValue*);
//   };
//   using ThingTables = DeziObjectClass<IID_IThing,
//       DeziProperty<u"Size", Arg(kDeziShort), &CThing::GetSize, &CThing::SetSize>,
//       DeziMethod<u"Scale", kDeziLong, &CThing::Scale, Arg(kDeziLong).InRange(1, 10),
//                  DefaultArg(kDeziLong, 3)>>;
//   ... ThingTables::descriptor
//
// Parameters: Arg (required), OptionalArg (arrives missing when not given),
// DefaultArg, DefaultRealArg and DefaultTextArg (optional with a default),
// each with .InRange / .InRealRange (kind 15 by default) and .Undescribed
// (a typed parameter without an element); parameters of type any have no
// element.
//
// A property's getter takes its index parameters (if any) and returns the
// value's type; its setter takes the index parameters and then the value,
// returns nothing, and its minimum is one less than its required count.
// A collection lists _NewEnum (id -4) and Item (id 0) first and its other
// members from id 1; three empty entries lie between _NewEnum and Item, so
// the entry of id n is the (n + 5)th of the table. Its well-known table
// names Item (role 2), _NewEnum (role 4) and its member Current (role 1)
// when it has one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "shared/NameTable.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

namespace shared {

// A member name usable as a template argument, folded to upper case.
template <size_t N>
struct DeziName {
  char16_t units[N]{};
  consteval DeziName(const char16_t (&text)[N]) {
    for (size_t i = 0; i < N; ++i) {
      char16_t c = text[i];
      units[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
  }
  constexpr std::u16string_view View() const { return {units, N - 1}; }
};

// A name entry as stored: the head, then the units padded to 4 bytes.
template <size_t N>
struct DeziNameEntryData {
  SprNameEntry head;
  char16_t name[(N + 1) & ~size_t{1}];
};

template <DeziName Name>
consteval auto MakeDeziNameEntry() {
  constexpr size_t n = sizeof(Name.units) / sizeof(char16_t);
  DeziNameEntryData<n> entry{};
  entry.head = {HashMemberName(Name.View()), static_cast<uint32_t>(n)};
  for (size_t i = 0; i < n; ++i) entry.name[i] = Name.units[i];
  return entry;
}

template <DeziName Name>
inline constexpr auto kDeziNameEntry = MakeDeziNameEntry<Name>();

// The longest text default a parameter can carry, in UTF-16 units.
inline constexpr size_t kDeziMaxDefaultText = 63;

// One parameter: its type, whether it is required, optional or optional
// with a default, its default and its range. A parameter of type any, and
// one marked Undescribed, has no element.
struct DeziParam {
  uint8_t type = kDeziAny;
  uint8_t kind = 1;  // 1 required, 2 optional, 3 optional with a default
  bool described = true;
  int32_t defaultWord = 0;
  double defaultReal = 0;
  uint32_t defaultTextLength = 0;
  char16_t defaultText[kDeziMaxDefaultText + 1] = {};
  uint32_t rangeKind = 0;  // 0: no range
  int32_t lowest = 0;
  int32_t highest = 0;
  double lowestReal = 0;
  double highestReal = 0;

  constexpr bool IsReal() const { return type == kDeziDouble || type == kDeziSingle; }
  constexpr bool HasElement() const { return described && type != kDeziAny; }
  constexpr uint32_t Flags() const {
    return (static_cast<uint32_t>(kind) << 4) | 1u | (rangeKind ? kSprParamRangeBit : 0u);
  }
  constexpr DeziParam InRange(int32_t low, int32_t high,
                              uint32_t range = kSprRangeInclusive) const {
    DeziParam p = *this;
    p.rangeKind = range;
    p.lowest = low;
    p.highest = high;
    return p;
  }
  constexpr DeziParam InRealRange(double low, double high,
                                  uint32_t range = kSprRangeInclusive) const {
    DeziParam p = *this;
    p.rangeKind = range;
    p.lowestReal = low;
    p.highestReal = high;
    return p;
  }
  constexpr DeziParam Undescribed() const {
    DeziParam p = *this;
    p.described = false;
    return p;
  }
};

constexpr DeziParam Arg(uint8_t type) { return DeziParam{type, 1}; }
constexpr DeziParam OptionalArg(uint8_t type) { return DeziParam{type, 2}; }
constexpr DeziParam DefaultArg(uint8_t type, int32_t value) {
  DeziParam p{type, 3};
  p.defaultWord = value;
  return p;
}
constexpr DeziParam DefaultRealArg(double value) {
  DeziParam p{kDeziDouble, 3};
  p.defaultReal = value;
  return p;
}
template <size_t N>
consteval DeziParam DefaultTextArg(const char16_t (&text)[N]) {
  static_assert(N - 1 <= kDeziMaxDefaultText, "text default too long");
  DeziParam p{kDeziString, 3};
  p.defaultTextLength = N - 1;
  for (size_t i = 0; i < N - 1; ++i) p.defaultText[i] = text[i];
  return p;
}

template <DeziParam P>
inline constexpr uint32_t kDeziDefaultWord = static_cast<uint32_t>(P.defaultWord);
template <DeziParam P>
inline constexpr double kDeziDefaultReal = P.defaultReal;
// A text default as a text block: the count with the NUL, then the units.
template <size_t Units>
struct DeziTextBlockData {
  uint32_t count;
  char16_t units[Units];
};

template <DeziParam P>
consteval auto MakeDeziDefaultText() {
  DeziTextBlockData<P.defaultTextLength + 1> block{};
  block.count = P.defaultTextLength + 1;
  for (size_t i = 0; i < P.defaultTextLength; ++i) block.units[i] = P.defaultText[i];
  return block;
}

template <DeziParam P>
inline constexpr auto kDeziDefaultText = MakeDeziDefaultText<P>();

template <DeziParam P>
inline constexpr SprRange kDeziRange = {P.rangeKind, P.lowest, P.highest};
template <DeziParam P>
inline constexpr SprRealRange kDeziRealRange = {P.rangeKind, P.lowestReal, P.highestReal};

template <DeziParam P>
consteval const void* DeziDefaultOf() {
  if constexpr (P.kind != 3) {
    return nullptr;
  } else if constexpr (P.IsReal()) {
    return &kDeziDefaultReal<P>;
  } else if constexpr (P.type == kDeziString) {
    return &kDeziDefaultText<P>;
  } else {
    return &kDeziDefaultWord<P>;
  }
}

template <DeziParam P>
consteval const void* DeziRangeOf() {
  if constexpr (P.rangeKind == 0) {
    return nullptr;
  } else if constexpr (P.IsReal()) {
    return &kDeziRealRange<P>;
  } else {
    return &kDeziRange<P>;
  }
}

template <DeziParam P, uint32_t Index>
inline constexpr SprParamElement kDeziElement = {SprElementWord(Index, P.type, P.Flags()),
                                                 DeziDefaultOf<P>(), DeziRangeOf<P>()};

template <uint32_t N>
inline constexpr uint32_t kDeziMinimum = N;

template <uint8_t... Bytes>
inline constexpr uint8_t kDeziSignature[] = {Bytes..., 0};

// The descriptor and signature of a parameter list.
template <uint8_t Result, DeziParam... Ps>
struct DeziSignature {
  static constexpr uint16_t kRequired = (0 + ... + (Ps.kind == 1 ? 1 : 0));
  static constexpr uint16_t kCount = sizeof...(Ps);

  template <size_t... I>
  static consteval auto Elements(std::index_sequence<I...>) {
    std::array<const SprParamElement*, sizeof...(Ps) + 1> list{};
    size_t n = 0;
    ((Ps.HasElement() ? (list[n++] = &kDeziElement<Ps, I>, 0) : 0), ...);
    return list;
  }

  static constexpr auto elements = Elements(std::make_index_sequence<sizeof...(Ps)>());
  static constexpr SprParamDescriptor descriptor = {kRequired, kCount, elements.data()};
  static constexpr const uint8_t* bytes = kDeziSignature<Result, Ps.type...>;
};

template <typename Method>
struct DeziMemberClass;
template <typename C>
struct DeziMemberClass<void (C::*)(ArgFrame*, ScriptValue*)> {
  using type = C;
};
template <typename C>
struct DeziMemberClass<void (*)(C&, ArgFrame*, ScriptValue*)> {
  using type = C;
};

// Calls a handler: a member function of the owning object (a framework
// command target), a plain function of (owner, frame, result), which lets a
// class with many members keep its handlers outside the class, or a plain
// function of (frame, result).
template <auto Handler>
void DeziThunk(void* owner, SprArgFrame* frame, SprValue* result) {
  auto* args = static_cast<ArgFrame*>(frame);
  auto* value = static_cast<ScriptValue*>(result);
  if constexpr (std::is_member_function_pointer_v<decltype(Handler)>) {
    using Class = typename DeziMemberClass<decltype(Handler)>::type;
    (static_cast<Class*>(static_cast<CCmdTarget*>(owner))->*Handler)(args, value);
  } else if constexpr (std::is_invocable_v<decltype(Handler), ArgFrame*, ScriptValue*>) {
    Handler(args, value);
  } else {
    using Class = typename DeziMemberClass<decltype(Handler)>::type;
    Handler(*static_cast<Class*>(static_cast<CCmdTarget*>(owner)), args, value);
  }
}

// Forwarders that bind a table entry to an implementation of another shape.
// The result is left as the run time initialised it (empty).
template <auto Implementation>
void DeziPassNothing(ArgFrame*, ScriptValue*) {
  Implementation();
}
template <auto Implementation>
void DeziPassFrame(ArgFrame* frame, ScriptValue*) {
  Implementation(frame);
}
template <auto Implementation, auto Constant>
void DeziPassConstant(ArgFrame*, ScriptValue*) {
  Implementation(Constant);
}
inline void DeziEmptyForwarder(ArgFrame*, ScriptValue*) {}

template <auto Handler, typename Sig, uint32_t Minimum>
inline constexpr SprHandlerRecord kDeziHandlerRecord = {&DeziThunk<Handler>, &kDeziMinimum<Minimum>,
                                                        &Sig::descriptor, Sig::bytes};

template <auto Handler>
inline constexpr bool kDeziNoHandler = std::is_same_v<decltype(Handler), std::nullptr_t>;

template <DeziName Name, DeziParam Value, auto Getter, auto Setter = nullptr, DeziParam... Index>
struct DeziProperty {
  static_assert(Value.kind == 1, "a property's value is a required parameter");
  using GetSig = DeziSignature<Value.type, Index...>;
  using PutSig = DeziSignature<kDeziNone, Index..., Value>;

  static constexpr std::u16string_view kName = Name.View();

  static consteval const SprHandlerRecord* PutRecord() {
    if constexpr (kDeziNoHandler<Setter>) {
      return nullptr;
    } else {
      return &kDeziHandlerRecord<Setter, PutSig, PutSig::kRequired - 1>;
    }
  }
  static constexpr SprMemberEntry entry = {&kDeziNameEntry<Name>.head, 0,
                                           &kDeziHandlerRecord<Getter, GetSig, GetSig::kRequired>,
                                           PutRecord(), kSprMemberProperty};
};

template <DeziName Name, uint8_t Result, auto Handler, DeziParam... Params>
struct DeziMethod {
  static constexpr std::u16string_view kName = Name.View();
  using Sig = DeziSignature<Result, Params...>;
  static constexpr SprMemberEntry entry = {&kDeziNameEntry<Name>.head, 0,
                                           &kDeziHandlerRecord<Handler, Sig, Sig::kRequired>,
                                           nullptr, kSprMemberMethod};
};

// A method that takes any number of arguments of any type: its handler
// receives them as the caller gave them (no parameter list is checked).
template <DeziName Name, uint8_t Result, auto Handler>
struct DeziOpenMethod {
  static constexpr std::u16string_view kName = Name.View();
  using Sig = DeziSignature<Result>;
  static constexpr SprHandlerRecord record = {&DeziThunk<Handler>, &kDeziMinimum<0>, nullptr,
                                              Sig::bytes};
  static constexpr SprMemberEntry entry = {&kDeziNameEntry<Name>.head, 0, &record, nullptr,
                                           kSprMemberMethod};
};

// The index of the named entries, sorted by signed hash; the entries at
// positions [gapBegin, gapEnd) are unnamed.
template <size_t Named, size_t Total>
consteval std::array<SprIndexEntry, Named> BuildDeziIndex(
    const std::array<SprMemberEntry, Total>& members, int32_t firstId, size_t gapBegin = 0,
    size_t gapEnd = 0) {
  std::array<SprIndexEntry, Named> index{};
  size_t n = 0;
  for (size_t i = 0; i < Total; ++i) {
    if (i >= gapBegin && i < gapEnd) continue;
    index[n++] = {members[i].name, firstId + static_cast<int32_t>(i)};
  }
  auto signedHash = [](const SprIndexEntry& e) { return static_cast<int32_t>(e.name->hash); };
  std::sort(index.begin(), index.end(), [&](const SprIndexEntry& a, const SprIndexEntry& b) {
    return signedHash(a) < signedHash(b);
  });
  for (size_t i = 1; i < Named; ++i) {
    if (signedHash(index[i]) == signedHash(index[i - 1])) throw "two member names share a hash";
  }
  return index;
}

inline constexpr std::array<int32_t, kDeziRoleCount> kDeziNoWellKnownMembers = {-1, -1, -1, -1,
                                                                                -1, -1, -1};

template <const IID& Iid, typename... Members>
struct DeziObjectClass {
  static constexpr size_t kCount = sizeof...(Members);
  // An object class may have no members by name (kCount 0).
  static constexpr std::array<SprMemberEntry, kCount> members = {Members::entry...};
  static constexpr auto index = BuildDeziIndex<kCount>(members, kSprFirstIdObject);
  static constexpr SprClassDescriptor descriptor = {
      &Iid,           kSprFirstIdObject, index.data(), kCount, kDeziNoWellKnownMembers.data(),
      kDeziRoleCount, members.data(),    kCount};
};

// The well-known table of a collection whose members after Item are Members.
template <typename... Members>
consteval std::array<int32_t, kDeziRoleCount> CollectionWellKnown() {
  std::array<int32_t, kDeziRoleCount> roles = kDeziNoWellKnownMembers;
  roles[kDeziRoleDefault] = kDeziItemId;
  roles[kDeziRoleNewEnum] = kDeziNewEnumId;
  int32_t id = kDeziItemId;
  ((++id, Members::kName == u"CURRENT" ? (roles[kDeziRoleCurrent] = id) : 0), ...);
  return roles;
}

inline constexpr SprMemberEntry kDeziEmptyMember = {nullptr, 0, nullptr, nullptr, 0};

template <const IID& Iid, typename NewEnum, typename Item, typename... Members>
struct DeziCollectionClass {
  static constexpr size_t kNamed = 2 + sizeof...(Members);
  static constexpr size_t kTotal = kNamed + kDeziCollectionGap;
  static constexpr std::array<SprMemberEntry, kTotal> members = {
      NewEnum::entry,   kDeziEmptyMember, kDeziEmptyMember,
      kDeziEmptyMember, Item::entry,      Members::entry...};
  static constexpr auto index =
      BuildDeziIndex<kNamed>(members, kSprFirstIdCollection, 1, 1 + kDeziCollectionGap);
  static constexpr auto wellKnown = CollectionWellKnown<Members...>();
  static constexpr SprClassDescriptor descriptor = {
      &Iid,           kSprFirstIdCollection, index.data(), kNamed, wellKnown.data(),
      kDeziRoleCount, members.data(),        kTotal};
};

}  // namespace shared
