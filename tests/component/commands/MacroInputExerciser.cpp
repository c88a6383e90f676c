/*
 * Turns a string of bytes into a short run of macro commands and member calls on a document and
 * its view. Play takes one step at a time from the input; CommandCall, MemberCall and EveryMember
 * build the arguments for it and hand them to Invoke, which puts them on the run time's value
 * stack, makes the call and absorbs the errors a macro could see. Objects that calls answer join
 * held_, the pool from which later steps draw their targets and arguments, so the order of the
 * steps matters. Functions that make or pick an object return it with one reference, which the
 * receiver has to give back.
 */
#include "MacroInputExerciser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <new>
#include <string_view>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "commands/MacroCommandSet.h"
#include "objectmodel/PageSetups.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"
#include "zidu/Exceptions.h"

namespace macrofuzz {

namespace {

using shared::ScriptArg;
using shared::ScriptValue;

// A run is short: what a fault needs is a few calls deep, and a long run
// only repeats.
constexpr int kMaxCalls = 24;
// Bounds the pool of objects: Hold releases whatever arrives once it is full.
constexpr size_t kMaxHeld = 32;
// Ends the recursion of arrays within arrays. From this depth on the elements are plain integers.
constexpr int kMaxDepth = 2;
// Used as a divisor, so a short array has 0 to 4 elements. The limits on arguments and record
// edits work the same way, giving at most 12 and 3.
constexpr size_t kMaxArrayElements = 5;
constexpr int kMaxArguments = 13;
constexpr int kMaxRecordEdits = 4;

// Indexed with two bits of the input, so the table must keep exactly four entries or the mask in
// MemberCall has to change with it.
constexpr uint32_t kAccessFlags[] = {kSprInvokeGet, kSprInvokePut, kSprInvokeMethod,
                                     kSprInvokePutRef};

// No numbered command is left out: the file commands hand the file to the
// host's functions, which this document has no host for; dialogs and
// message boxes answer at once, as no user is there; and no command waits
// for input. Members no run may call, by class (null: any class) and
// upper-case name:
struct SkippedMember {
  const IID* iid;
  std::u16string_view name;
};
const SkippedMember kSkippedMembers[] = {
    // Writes the animation to the file it is given, which may lie anywhere.
    {nullptr, u"SAVEGIFANIMATION"},
    // Writes the compound file it is given, which may lie anywhere.
    {&IID_IPageSetups, u"SAVE"},
};

std::string Narrow(std::u16string_view name) { return std::string(name.begin(), name.end()); }

// Folds only the letters a to z, which is enough to match the names in the table of skipped
// members in any spelling of case.
std::u16string Upper(std::u16string_view name) {
  std::u16string upper(name);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// Answers null for an object that is not bound to a class descriptor. Callers then do without the
// member table, and the object can still be called by name.
const SprObjectPart* PartOf(IScriptObject* object) {
  const auto* part = dynamic_cast<SprObjectPart*>(object);
  return part && part->descriptor ? part : nullptr;
}

bool IsSkipped(IScriptObject* object, std::u16string_view name) {
  const std::u16string upper = Upper(name);
  const SprObjectPart* part = PartOf(object);
  return std::any_of(
      std::begin(kSkippedMembers), std::end(kSkippedMembers), [&](const SkippedMember& skipped) {
        // An entry without a class matches on the name alone, even for an object without a
        // descriptor. An entry with a class needs the descriptor to compare, so SAVE is kept from
        // page setups only.
        return skipped.name == upper &&
               (!skipped.iid || (part && IsEqualGUID(*part->descriptor->iid, *skipped.iid)));
      });
}

// The handler the run time calls for a member of a bound object, or null.
const SprHandlerRecord* HandlerOf(IScriptObject* object, const std::u16string& name,
                                  uint32_t flags) {
  const SprObjectPart* part = PartOf(object);
  if (!part) return nullptr;
  const SprClassDescriptor& d = *part->descriptor;
  const int32_t id = SprFindMemberId(&d, name.c_str());
  // Member ids run without gaps from firstId, so the id less firstId is the index. Testing the
  // lower bound first keeps the difference from going negative and turning into a huge unsigned
  // number.
  if (id < d.firstId || static_cast<uint32_t>(id - d.firstId) >= d.memberCount) return nullptr;
  const SprMemberEntry& entry = d.members[id - d.firstId];
  // Both forms of assignment share the put handler. Reads and method calls both use the get
  // handler.
  return flags == kSprInvokePut || flags == kSprInvokePutRef ? entry.put : entry.get;
}

constexpr uint8_t kKindCount = static_cast<uint8_t>(ArgumentKind::kCount);

// The kind of argument a parameter type asks for; any type keeps the
// input's own kind.
ArgumentKind KindOfType(uint8_t type, ArgumentKind own) {
  switch (type) {
    case kSprTypeBoolean:
      return ArgumentKind::kBoolean;
    case kSprTypeByte:
    case kSprTypeShort:
      return ArgumentKind::kShort;
    case kSprTypeLong:
      return ArgumentKind::kLong;
    case kSprTypeSingle:
    case kSprTypeDouble:
      return ArgumentKind::kReal;
    case kSprTypeString:
      return ArgumentKind::kText;
    case kSprTypeBinary:
      return ArgumentKind::kRawText;
    case kSprTypeObject:
    case kSprTypeInterface:
      return ArgumentKind::kHeldObject;
    case kSprTypePointObject:
      return ArgumentKind::kPoint;
    case kSprTypeRecord:
    case kSprTypeArray:
      return ArgumentKind::kArray;
    default:
      return own;
  }
}

std::u16string NameOf(const SprMemberEntry& entry) {
  // The stored count includes the terminating zero, which must not become part of the name.
  return std::u16string(entry.name->Name(), entry.name->count - 1);
}

// The remainder makes every byte a valid choice, so no input has to be rejected. The other tables
// are read the same way.
int32_t IntegerOf(uint8_t choice) { return kIntegers[choice % std::size(kIntegers)]; }
double RealOf(uint8_t choice) { return kReals[choice % std::size(kReals)]; }
// One of the reals that lie on a page.
double PageRealOf(uint8_t choice) { return kReals[choice % kPageReals]; }

std::u16string TextOf(uint8_t choice) {
  constexpr size_t kLongTexts[] = {255, 260, 4096, 40000};
  // The choices run through the fixed texts first and then through the four long ones, which are
  // built only when picked.
  const size_t pick = choice % (std::size(kTexts) + std::size(kLongTexts));
  if (pick < std::size(kTexts)) return kTexts[pick];
  return LongText(kLongTexts[pick - std::size(kTexts)]);
}

// A point value of the macro language: an owned object value of the point
// type, taking the caller's reference.
ScriptValue PointValue(IScriptObject* object) {
  ScriptValue value;
  value.InitObject(object, shared::kInitObjectOwner);
  // Only the type bits are exchanged. The other bits of the tag, set by InitObject for an owned
  // object, must survive.
  value.tag = (value.tag & ~kSprTagTypeMask) | kSprTypePointObject;
  return value;
}

void PutMember(IScriptObject* object, const char16_t* name, const ScriptArg& value) {
  const ScriptArg* args[] = {&value};
  // A refused assignment leaves the member as it was, and the object is used all the same. The
  // error state is cleared so that it is not taken for an error of the call under way.
  try {
    shared::PutPropertyByName(object, name, 1, args);
  } catch (const CSprException&) {
    SprClearErrorState();
  }
}

// A count byte of kLongArrayChoice or more repeats one spelled element
// 256 << (byte - kLongArrayChoice) times: arrays past what a record or a
// command's buffer holds.
constexpr uint8_t kLongArrayChoice = 0xF8;
// The eight count bytes from 0xF8 to 0xFF give 256, 512 and so on up to 256 << 7 = 32768 elements.
size_t LongArrayLength(uint8_t countByte) { return size_t{256} << (countByte - kLongArrayChoice); }

// Adds one reference for each object inside the value, going down into nested arrays. It mirrors
// ReleaseMade, and the two must visit the same places or the counts drift apart.
void AddRefMade(const MacroArgValue& value) {
  if (auto* object = std::get_if<IUnknown*>(&value.value); object && *object) (*object)->AddRef();
  if (auto* array = std::get_if<MacroArgValue::Array>(&value.value)) {
    for (const MacroArgValue& element : *array) AddRefMade(element);
  }
}

void ReleaseMade(const std::vector<MacroArgValue>& values) {
  for (const MacroArgValue& v : values) {
    if (auto* object = std::get_if<IUnknown*>(&v.value); object && *object) (*object)->Release();
    if (auto* array = std::get_if<MacroArgValue::Array>(&v.value)) ReleaseMade(*array);
  }
}

ScriptValue InterfaceValue(IUnknown* object) {
  ScriptValue value;
  shared::ConvertScriptArg(ScriptArg::InitInterface(object), value);
  return value;
}

}  // namespace

MacroInputExerciser::MacroInputExerciser(CDravDoc* document, CDravView* view,
                                         const std::vector<std::vector<uint8_t>>& records)
    : records_(records), trace_(std::getenv("BW_MACRO_FUZZ_TRACE") != nullptr) {
  // Each entry of held_ owns one reference, which the destructor releases. The document comes
  // first because CommandCall addresses it as held_[0], and with these two entries held_ is never
  // empty when it divides a choice.
  document->m_xScript.AddRef();
  held_.push_back(&document->m_xScript);
  view->m_xScript.AddRef();
  held_.push_back(&view->m_xScript);
}

MacroInputExerciser::~MacroInputExerciser() {
  // Last held first: an object a call answered may need the ones before it.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) (*it)->Release();
}

void MacroInputExerciser::Play(const uint8_t* data, size_t size) {
  InputReader in(data, size);
  // Ends at the limit or with the input, whichever comes first. A step that started on the last
  // bytes is still carried out.
  for (int calls = 0; calls < kMaxCalls && !in.AtEnd(); ++calls) {
    switch (in.Byte() % 5) {
      // Takes a number from the command table, so the step names a command that exists.
      case 0: {
        const uint16_t place = in.U16();
        CommandCall(
            in, CMacroCommandSet::CommandTable()[place % CMacroCommandSet::kCommandCount].number);
        break;
      }
      // Takes any 32-bit number, which also covers numbers that are in no table.
      case 1:
        CommandCall(in, static_cast<int32_t>(in.U32()));
        break;
      // Picks a member by its place in the class's own table. Objects without a descriptor,
      // classes without members and entries without a name use up the step without a call.
      case 2: {
        IScriptObject* object = held_[in.Byte() % held_.size()];
        const uint16_t place = in.U16();
        const SprObjectPart* part = PartOf(object);
        if (!part || part->descriptor->memberCount == 0) break;
        const SprMemberEntry& entry =
            part->descriptor->members[place % part->descriptor->memberCount];
        if (!entry.name) break;
        MemberCall(in, object, NameOf(entry));
        break;
      }
      // Spells a name from the input, so names the class does not know are tried as well. Each
      // unit is cut to seven bits, and the name ends early if the input does.
      case 3: {
        IScriptObject* object = held_[in.Byte() % held_.size()];
        const uint8_t length = in.Byte();
        std::u16string name;
        for (uint8_t i = 0; i < length && !in.AtEnd(); ++i) name.push_back(in.Byte() & 0x7F);
        MemberCall(in, object, name);
        break;
      }
      default: {
        IScriptObject* object = held_[in.Byte() % held_.size()];
        // The access byte is read in its own statement because C++ leaves the order in which
        // arguments are evaluated open. Two reads within one call could swap the bytes.
        const uint8_t access = in.Byte();
        EveryMember(object, access, in.Byte());
        break;
      }
    }
  }
}

void MacroInputExerciser::CommandCall(InputReader& in, int32_t number) {
  using Kind = MacroCommandArgs::UserObjectKind;
  // One byte switches the extras on: bits 0 to 2 the user objects, bit 3 a colour, bits 4 and 5
  // the user number less 1, and bit 6 the numbering of the result. 0x51, for example, gives a
  // gradation under number 2 and sets the user numbers.
  const uint8_t extras = in.Byte();
  const int16_t userNumber = static_cast<int16_t>(1 + (extras >> 4 & 3));
  struct User {
    Kind kind;
    IScriptObject* object;
  };
  std::vector<User> users;
  if (extras & 1) {
    users.push_back({Kind::kGradation,
                     UserObject(in, {u"GradationType", u"CenterX", u"CenterY", u"SlantAngle"})});
  }
  if (extras & 2) {
    users.push_back(
        {Kind::kPattern, UserObject(in, {u"Pattern8", u"Pattern16", u"Pattern24", u"Pattern32"})});
  }
  if (extras & 4) users.push_back({Kind::kLineStyle, UserObject(in, {u"Length", u"Pattern"})});
  std::map<int16_t, int32_t> colours;
  // The right side of an assignment is evaluated first since C++17, so the colour is read from the
  // input before its key.
  if (extras & 8) colours[Short(in)] = Integer(in);

  std::vector<MacroArgValue> values(in.Byte() % kMaxArguments);
  for (MacroArgValue& value : values) value = CommandArgument(in, 0);
  auto* args = new MacroCommandArgs(values);
  // Gives up the references made while the values were built, nested arrays included. It comes
  // after the arguments object has been constructed from them, as they must be alive until then.
  ReleaseMade(values);
  for (const User& user : users) {
    args->SetUserObject(user.kind, userNumber, user.object);
    user.object->Release();
  }
  args->SetColorTable(std::move(colours));
  auto* result = new MacroCommandResult;
  // Whether the macro can number the user styles and patterns a query
  // hands it.
  if (extras & 0x40) result->SetUserNumbers(userNumber, userNumber);

  if (trace_) std::fprintf(stderr, "command %d: ", number);
  ScriptValue numberValue;
  numberValue.SetLong(number);
  // The command runs as a method call on the document's script object, with the number, the
  // arguments and the result object as its three values, just as a member call does.
  Invoke(held_[0], u"MC", kSprInvokeMethod,
         {numberValue, InterfaceValue(args), InterfaceValue(result)});
  // An object the command answered joins the pool if it can be scripted. QueryInterface adds the
  // reference that Hold takes over.
  if (auto* answered = std::get_if<IUnknown*>(&result->ReturnValue().value);
      answered && *answered) {
    void* object = nullptr;
    if ((*answered)->QueryInterface(IID_IScriptObject, &object) == S_OK) {
      Hold(static_cast<IScriptObject*>(object));
    }
  }
  // Released only now, because answered points into the result object and would dangle once that
  // is gone.
  args->Release();
  result->Release();
}

void MacroInputExerciser::MemberCall(InputReader& in, IScriptObject* object,
                                     const std::u16string& name) {
  const uint32_t flags = kAccessFlags[in.Byte() & 3];
  const SprHandlerRecord* handler = HandlerOf(object, name, flags);
  // Below 0x80 the call gets as many arguments as the handler declares. From 0x80 on, or without a
  // declaration, the byte sets the count itself, so wrong counts occur too: 0x80 gives 128 % 13 =
  // 11.
  const uint8_t countChoice = in.Byte();
  const size_t count = countChoice < 0x80 && handler && handler->parameters
                           ? handler->parameters->count
                           : countChoice % kMaxArguments;
  // The signature: the result's type, then one code per parameter.
  const size_t typed =
      handler && handler->signature
          ? std::char_traits<char>::length(reinterpret_cast<const char*>(handler->signature))
          : 0;
  std::vector<ScriptValue> values;
  // The top bit of the kind byte asks for a ready-made value, picked by one more byte and fitted
  // to the declared type. Without it the value is spelled out by the input in its own kind, which
  // may not fit the parameter.
  for (size_t i = 0; i < count; ++i) {
    const uint8_t kindByte = in.Byte();
    const auto own = static_cast<ArgumentKind>((kindByte & 0x7F) % kKindCount);
    if (kindByte & 0x80) {
      // The signature starts with the result's type, so parameter i stands at i + 1. Arguments
      // past its end keep the kind from the input.
      values.push_back(ChosenMemberArgument(
          i + 1 < typed ? KindOfType(handler->signature[i + 1], own) : own, in.Byte()));
    } else {
      values.push_back(MemberArgument(in, own, 0));
    }
  }
  // The test comes after the arguments are read, so a skipped call uses as much input as a made
  // one and the next step starts at the same byte. The values never reach the stack that Invoke
  // unwinds, so they are cleared here.
  if (IsSkipped(object, name)) {
    for (ScriptValue& value : values) value.Clear();
    return;
  }
  Invoke(object, name, flags, std::move(values));
}

void MacroInputExerciser::EveryMember(IScriptObject* object, uint8_t access, uint8_t value) {
  const SprObjectPart* part = PartOf(object);
  if (!part) return;
  // Held for the sweep: a member may drop the run's other references.
  object->AddRef();
  const SprClassDescriptor& d = *part->descriptor;
  for (uint32_t i = 0; i < d.memberCount; ++i) {
    const SprMemberEntry& entry = d.members[i];
    if (!entry.name) continue;
    // An odd access byte assigns to the properties that have a put handler. Everything else is
    // read or called, so one sweep can mix both.
    const bool put = entry.kind == kSprMemberProperty && (access & 1) && entry.put;
    const SprHandlerRecord* handler = put ? entry.put : entry.get;
    const std::u16string name = NameOf(entry);
    if (!handler || IsSkipped(object, name)) continue;
    const size_t count = handler->parameters ? handler->parameters->count : 0;
    const size_t typed =
        handler->signature
            ? std::char_traits<char>::length(reinterpret_cast<const char*>(handler->signature))
            : 0;
    std::vector<ScriptValue> values;
    for (size_t j = 0; j < count; ++j) {
      // Neighbouring parameters get successive choices, wrapping after 255: a value of 254 gives
      // 254, 255 and 0.
      const auto choice = static_cast<uint8_t>(value + j);
      const auto own = static_cast<ArgumentKind>(choice % kKindCount);
      values.push_back(ChosenMemberArgument(
          j + 1 < typed ? KindOfType(handler->signature[j + 1], own) : own, choice));
    }
    const uint32_t flags = put                              ? kSprInvokePut
                           : entry.kind == kSprMemberMethod ? kSprInvokeMethod
                                                            : kSprInvokeGet;
    Invoke(object, name, flags, std::move(values));
  }
  object->Release();
}

void MacroInputExerciser::Invoke(IScriptObject* object, const std::u16string& name, uint32_t flags,
                                 std::vector<ScriptValue> values) {
  // Room for all the arguments is made before the first is stored. They are addressed by index
  // from first on, which stays valid even if the stack is moved while it grows.
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = values[i];
  }
  // The callee finds its arguments through the start index and the count, so the frame holds no
  // values of its own.
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = static_cast<uint16_t>(values.size());
  // Releases what the call answered when the function is left, by the early return too.
  shared::OwnedScriptValue result;
  // The errors a macro sees: the run time's own, the class library's and
  // exhausted memory. Any other exception leaving a member is a fault and
  // ends the run.
  const char* outcome = "done";
  int32_t error = 0;
  try {
    // The id is given as unknown, so the object has to look the member up by its name.
    object->InvokeMember(kSprUnknownMember, name.c_str(), flags, &frame, &result);
  } catch (const CSprException& e) {
    outcome = "run-time error";
    error = e.Number();
  } catch (CException* e) {
    // Exceptions of the class library are thrown as pointers, and whoever catches one has to
    // delete it.
    e->Delete();
    outcome = "class library exception";
  } catch (const std::bad_alloc&) {
    outcome = "out of memory";
  }
  if (trace_) {
    std::fprintf(stderr, "%s flags %u, %zu arguments: %s %#x\n", Narrow(name).c_str(), flags,
                 values.size(), outcome, static_cast<unsigned>(error));
  }
  // Cleaned up after success and failure alike: the next call must not start with an old error,
  // and unwinding to first takes the arguments and anything left above them off the stack.
  SprClearErrorState();
  SprStackUnwind(&SprValueStack, first);
  if (!(result.tag & kSprTagObjectBits) || !result.payload.object ||
      !result.payload.object->ReturnSelf()) {
    return;
  }
  // The result gives up its own reference when it goes out of scope, so the pool needs a second
  // one.
  result.payload.object->AddRef();
  Hold(result.payload.object);
}

MacroArgValue MacroInputExerciser::CommandArgument(InputReader& in, int depth) {
  const uint8_t kindByte = in.Byte();
  const auto kind = static_cast<ArgumentKind>((kindByte & 0x7F) % kKindCount);
  // The short form spends a single byte on the value, which lets a small input reach the chosen
  // edge values quickly.
  if (kindByte & 0x80) return ChosenCommandArgument(kind, in.Byte());
  switch (kind) {
    case ArgumentKind::kShort:
      return MacroArgValue(int32_t{Short(in)});
    case ArgumentKind::kLong:
      return MacroArgValue(Integer(in));
    case ArgumentKind::kReal:
      return MacroArgValue(Real(in));
    case ArgumentKind::kBoolean:
      return MacroArgValue(int32_t{in.Byte() & 1});
    case ArgumentKind::kText:
    case ArgumentKind::kRawText:
      return MacroArgValue(Text(in, kind == ArgumentKind::kRawText));
    case ArgumentKind::kColour:
      return MacroArgValue(MacroColor{in.U32()});
    case ArgumentKind::kPoint:
      return MacroArgValue(static_cast<IUnknown*>(PointObject(in)));
    case ArgumentKind::kFigureData:
      return MacroArgValue(static_cast<IUnknown*>(FigureData(in)));
    case ArgumentKind::kHeldObject:
      return MacroArgValue(static_cast<IUnknown*>(HeldObject(in.Byte())));
    case ArgumentKind::kArray: {
      const uint8_t countByte = in.Byte();
      // Every element is a full argument with its own kind byte, so arrays can mix kinds and nest
      // until the depth limit.
      auto element = [&] {
        return depth < kMaxDepth ? CommandArgument(in, depth + 1) : MacroArgValue(Integer(in));
      };
      if (countByte >= kLongArrayChoice) {
        const MacroArgValue repeated = element();
        MacroArgValue::Array elements(LongArrayLength(countByte), repeated);
        // Each copy holds its own references.
        for (size_t i = 1; i < elements.size(); ++i) AddRefMade(repeated);
        return MacroArgValue(std::move(elements));
      }
      MacroArgValue::Array elements(countByte % kMaxArrayElements);
      for (MacroArgValue& e : elements) e = element();
      return MacroArgValue(std::move(elements));
    }
    default:
      // The remaining kinds have no bytes to spell out, so they take the ready-made value.
      return ChosenCommandArgument(kind, 0);
  }
}

MacroArgValue MacroInputExerciser::ChosenCommandArgument(ArgumentKind kind, uint8_t choice) {
  switch (kind) {
    case ArgumentKind::kShort:
      return MacroArgValue(int32_t{static_cast<int16_t>(IntegerOf(choice))});
    case ArgumentKind::kLong:
      return MacroArgValue(IntegerOf(choice));
    case ArgumentKind::kReal:
      return MacroArgValue(RealOf(choice));
    case ArgumentKind::kBoolean:
      return MacroArgValue(int32_t{choice & 1});
    case ArgumentKind::kText:
    case ArgumentKind::kRawText:
      return MacroArgValue(TextOf(choice));
    case ArgumentKind::kColour:
      return MacroArgValue(MacroColor{static_cast<uint32_t>(IntegerOf(choice))});
    case ArgumentKind::kPoint:
      // X uses the choice and Y a sixth of it, so one byte varies both: 13 picks real 13 for X and
      // real 2 for Y, each wrapped to the reals on a page.
      return MacroArgValue(
          static_cast<IUnknown*>(PointObject(0, PageRealOf(choice), PageRealOf(choice / 6), 0)));
    case ArgumentKind::kFigureData:
      return MacroArgValue(static_cast<IUnknown*>(FigureData(choice, {})));
    case ArgumentKind::kHeldObject:
      return MacroArgValue(static_cast<IUnknown*>(HeldObject(choice)));
    case ArgumentKind::kArray: {
      // The choice sets both the length and the contents: 7 gives 7 % 5 = 2 elements, the integers
      // of choices 7 and 8.
      MacroArgValue::Array elements(choice % kMaxArrayElements);
      for (size_t i = 0; i < elements.size(); ++i) {
        elements[i] = MacroArgValue(IntegerOf(static_cast<uint8_t>(choice + i)));
      }
      return MacroArgValue(std::move(elements));
    }
    case ArgumentKind::kEmptyRecord:
      return MacroArgValue(MacroArgValue::Array{});
    case ArgumentKind::kNothing:
      return MacroArgValue(static_cast<IUnknown*>(nullptr));
    // Any other kind becomes a default value, which stands for an argument left out.
    default:
      return MacroArgValue();
  }
}

// Does for member calls what CommandArgument does for commands, but with the run time's own types,
// so a short, a long and a boolean stay distinct here.
ScriptValue MacroInputExerciser::MemberArgument(InputReader& in, ArgumentKind kind, int depth) {
  ScriptValue value;
  switch (kind) {
    case ArgumentKind::kShort:
      value.SetShort(Short(in));
      return value;
    case ArgumentKind::kLong:
      value.SetLong(Integer(in));
      return value;
    case ArgumentKind::kReal:
      value.SetDouble(Real(in));
      return value;
    case ArgumentKind::kBoolean:
      value.SetBoolean(in.Byte() & 1);
      return value;
    case ArgumentKind::kText:
    case ArgumentKind::kRawText: {
      const std::u16string text = Text(in, kind == ArgumentKind::kRawText);
      value.InitFromScriptString(shared::CScriptString(text.c_str()));
      return value;
    }
    case ArgumentKind::kColour:
      value.SetLong(static_cast<int32_t>(in.U32()));
      return value;
    // The new object's reference passes to the value, as with the other owned objects below.
    case ArgumentKind::kPoint:
      return PointValue(PointObject(in));
    case ArgumentKind::kFigureData:
      value.InitObject(FigureData(in), shared::kInitObjectOwner);
      return value;
    case ArgumentKind::kHeldObject:
      value.InitObject(HeldObject(in.Byte()), shared::kInitObjectOwner);
      return value;
    case ArgumentKind::kArray: {
      value.InitRecord();
      const uint8_t countByte = in.Byte();
      // The whole byte selects the element's kind here. It has no bit for the ready-made form,
      // unlike the kind bytes of CommandArgument.
      auto element = [&] {
        const auto elementKind = depth < kMaxDepth
                                     ? static_cast<ArgumentKind>(in.Byte() % kKindCount)
                                     : ArgumentKind::kLong;
        return MemberArgument(in, elementKind, depth + 1);
      };
      // Keys start at the run time's lower bound for arrays and rise by one, so the record looks
      // like an ordinary array to the callee.
      int32_t key = SprArrayLowerBound();
      if (countByte >= kLongArrayChoice) {
        // The pattern element is owned by this block and released at its end. Each slot receives a
        // copy made by SprValueCopy, so no slot depends on the pattern.
        shared::OwnedScriptValue repeated;
        static_cast<ScriptValue&>(repeated) = element();
        for (size_t i = 0; i < LongArrayLength(countByte); ++i) {
          ScriptValue copy;
          SprValueCopy(&copy, &repeated);
          shared::AssignRuntimeSlot(value, key++, copy);
        }
        return value;
      }
      for (size_t i = 0; i < countByte % kMaxArrayElements; ++i) {
        ScriptValue e = element();
        shared::AssignRuntimeSlot(value, key++, e);
      }
      return value;
    }
    default:
      return ChosenMemberArgument(kind, 0);
  }
}

ScriptValue MacroInputExerciser::ChosenMemberArgument(ArgumentKind kind, uint8_t choice) {
  ScriptValue value;
  switch (kind) {
    case ArgumentKind::kShort:
      value.SetShort(static_cast<int16_t>(IntegerOf(choice)));
      break;
    case ArgumentKind::kLong:
    // Colours travel as plain long integers in member calls, while commands have a colour type of
    // their own.
    case ArgumentKind::kColour:
      value.SetLong(IntegerOf(choice));
      break;
    case ArgumentKind::kReal:
      value.SetDouble(RealOf(choice));
      break;
    case ArgumentKind::kBoolean:
      value.SetBoolean(choice & 1);
      break;
    case ArgumentKind::kText:
    case ArgumentKind::kRawText:
      value.InitFromScriptString(shared::CScriptString(TextOf(choice).c_str()));
      break;
    case ArgumentKind::kPoint:
      return PointValue(PointObject(0, PageRealOf(choice), PageRealOf(choice / 6), 0));
    case ArgumentKind::kFigureData:
      value.InitObject(FigureData(choice, {}), shared::kInitObjectOwner);
      break;
    case ArgumentKind::kHeldObject:
      value.InitObject(HeldObject(choice), shared::kInitObjectOwner);
      break;
    case ArgumentKind::kArray: {
      value.InitRecord();
      int32_t key = SprArrayLowerBound();
      for (size_t i = 0; i < choice % kMaxArrayElements; ++i) {
        ScriptValue element;
        element.SetLong(IntegerOf(static_cast<uint8_t>(choice + i)));
        shared::AssignRuntimeSlot(value, key++, element);
      }
      break;
    }
    case ArgumentKind::kEmptyRecord:
      value.InitRecord();
      break;
    case ArgumentKind::kNothing:
      value.InitObject(nullptr, shared::kInitObjectOwner);
      break;
    default:
      // Passes the marker for a missing argument, so the argument still takes up its place in the
      // frame.
      shared::ConvertScriptArg(shared::GetMissingArg(), value);
      break;
  }
  return value;
}

int32_t MacroInputExerciser::Integer(InputReader& in) {
  const uint8_t choice = in.Byte();
  // Low bytes pick from the table of chosen integers. From kRawChoice on, the next four bytes of
  // the input are the number itself, so the length read depends on the first byte.
  return choice >= kRawChoice ? static_cast<int32_t>(in.U32()) : IntegerOf(choice);
}

int16_t MacroInputExerciser::Short(InputReader& in) {
  const uint8_t choice = in.Byte();
  return choice >= kRawChoice ? static_cast<int16_t>(in.U16())
                              : static_cast<int16_t>(IntegerOf(choice));
}

double MacroInputExerciser::Real(InputReader& in) {
  const uint8_t choice = in.Byte();
  return choice >= kRawChoice ? in.Real() : RealOf(choice);
}

std::u16string MacroInputExerciser::Text(InputReader& in, bool raw) {
  // Raw text is a length byte followed by that many units from the input. Otherwise one byte picks
  // a prepared text.
  return raw ? in.Units(in.Byte()) : TextOf(in.Byte());
}

IScriptObject* MacroInputExerciser::PointObject(InputReader& in) {
  const uint8_t flags = in.Byte();
  // X and Y are read in statements of their own, leaving a single read in the call below, so the
  // coordinates come from the input in a fixed order.
  const double x = Real(in);
  const double y = Real(in);
  return PointObject(flags, x, y, Real(in));
}

// Bit 0 marks the point as relative, bit 1 as polar and bit 2 as three-dimensional, so flags of 5
// give a relative 3D point. All members are set, even Z on a flat point.
IScriptObject* MacroInputExerciser::PointObject(uint8_t flags, double x, double y, double z) {
  IScriptObject* object = NewScriptRecordObject();
  PutMember(object, u"IsRelative", ScriptArg::InitBool(flags & 1));
  PutMember(object, u"IsPolar", ScriptArg::InitBool(flags & 2));
  PutMember(object, u"Is3D", ScriptArg::InitBool(flags & 4));
  PutMember(object, u"X", ScriptArg::InitDouble(x));
  PutMember(object, u"Y", ScriptArg::InitDouble(y));
  PutMember(object, u"Z", ScriptArg::InitDouble(z));
  return object;
}

IScriptObject* MacroInputExerciser::FigureData(InputReader& in) {
  const uint8_t choice = in.Byte();
  // The edits are read before the record is chosen, so the input is used up in the same way
  // whether or not there are any records.
  std::vector<std::pair<uint16_t, uint8_t>> edits(in.Byte() % kMaxRecordEdits);
  for (auto& [place, byte] : edits) {
    place = in.U16();
    byte = in.Byte();
  }
  return FigureData(choice, edits);
}

IScriptObject* MacroInputExerciser::FigureData(
    uint8_t choice, const std::vector<std::pair<uint16_t, uint8_t>>& edits) {
  IScriptObject* object = NewFigureDataObject();
  if (records_.empty()) return object;
  // Works on a copy, so the edits of one call do not leak into the records later calls start from.
  std::vector<uint8_t> record = records_[choice % records_.size()];
  // The place wraps round at the record's length: place 70 in a record of 32 bytes changes byte 6.
  for (const auto& [place, byte] : edits) record[place % record.size()] = byte;
  void* found = nullptr;
  if (object->QueryInterface(IID_IFigureDataRecord, &found) == S_OK) {
    auto* data = static_cast<IFigureDataRecord*>(found);
    // A record the object refuses leaves it empty, which is a value too.
    data->CopyRecordIn(record.data(), static_cast<uint32_t>(record.size()));
    data->Release();
  }
  return object;
}

IScriptObject* MacroInputExerciser::UserObject(InputReader& in,
                                               std::initializer_list<const char16_t*> names) {
  IScriptObject* object = NewScriptRecordObject();
  for (const char16_t* name : names) {
    // The low bit decides between a number and a text for each member, so a member can get the
    // wrong type. The order of the names sets the order in which the input is read.
    if (in.Byte() & 1) {
      PutMember(object, name, ScriptArg::InitLong(Integer(in)));
    } else {
      const std::u16string text = Text(in, false);
      PutMember(object, name, ScriptArg::InitWideString(text.c_str()));
    }
  }
  return object;
}

IScriptObject* MacroInputExerciser::HeldObject(uint8_t choice) {
  IScriptObject* object = held_[choice % held_.size()];
  // Adds a reference for the caller, as the pool keeps its own.
  object->AddRef();
  return object;
}

void MacroInputExerciser::Hold(IScriptObject* object) {
  // Takes over the caller's reference in both cases, storing it or releasing it, so the caller
  // must not release it again. The same object may be held more than once, each time with its own
  // reference.
  if (held_.size() >= kMaxHeld) {
    object->Release();
    return;
  }
  held_.push_back(object);
}

}  // namespace macrofuzz
