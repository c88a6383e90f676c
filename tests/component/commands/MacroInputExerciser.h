// A hostile macro run spelled by a fuzz input: numbered commands through
// the document's "MC" member and members by name of the objects the run
// reaches, each with the arguments the input spells, on a document with an
// active view. BW_MACRO_FUZZ_TRACE=1 writes every call and its outcome to
// the standard error, to read what an input does.
//
// The input is a list of calls; each starts with an operation byte (taken
// modulo 5):
//   0  command by place:  u16 place in the command table, extras, args
//   1  command by number: i32 number (unknown ones too), extras, args
//   2  member by place:   object, u16 place in its class's member table,
//                         access, args
//   3  member by name:    object, u8 length, that many ASCII bytes, access,
//                         args
//   4  every member:      object, access, value: each member of the
//                         object's class in turn, with as many arguments
//                         as it has parameters, of their kinds, chosen by
//                         value and the argument's place
// object: a byte choosing among the objects the run holds (0 the document,
// 1 its view, then every object a call answered, in order). access: a byte
// whose low two bits choose get, put, method or put by reference (for
// every member: bit 0 chooses put over get of a property). extras: a byte
// whose bits 0-2 give the argument object a user gradation, pattern and
// line style (each a record of spelled members, numbered 1 + bits 4-5),
// bit 3 a colour table, and bit 6 lets the result number what it is
// handed. args: a count byte (below 0x80 a member's own parameter count
// when it has one, else the byte modulo 13), then each argument: a kind
// byte, then
//   with bit 7 clear: what the kind (the byte modulo kCount) reads;
//   with bit 7 set:   one choice byte that picks the value from the
//                     tables; the kind is a member's parameter's when
//                     it has one, else the low bits'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "MacroInputReader.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

class CDravDoc;
class CDravView;

namespace macrofuzz {

enum class ArgumentKind : uint8_t {
  kMissing,      // nothing
  kShort,        // choice, [i16]
  kLong,         // choice, [i32]
  kReal,         // choice, [f64]
  kBoolean,      // byte
  kText,         // choice of kTexts (long texts at the end)
  kRawText,      // length byte, that many u16 units
  kColour,       // u32
  kPoint,        // flags byte, real x, real y, real z
  kFigureData,   // record choice, edit count, edits {u16 place, byte}
  kHeldObject,   // object choice
  kArray,        // count byte (modulo 5; 0xF8 up: one element repeated 256
                 // to 32768 times), elements (two levels deep)
  kEmptyRecord,  // nothing
  kNothing,      // nothing: the object value without an object
  kCount
};

class MacroInputExerciser {
 public:
  // records: figure records of every kind, the starting points of figure
  // data arguments.
  MacroInputExerciser(CDravDoc* document, CDravView* view,
                      const std::vector<std::vector<uint8_t>>& records);
  ~MacroInputExerciser();
  MacroInputExerciser(const MacroInputExerciser&) = delete;
  MacroInputExerciser& operator=(const MacroInputExerciser&) = delete;

  void Play(const uint8_t* data, size_t size);

 private:
  void CommandCall(InputReader& in, int32_t number);
  void MemberCall(InputReader& in, IScriptObject* object, const std::u16string& name);
  void EveryMember(IScriptObject* object, uint8_t access, uint8_t value);
  // Invokes the member with the values, which the value stack takes over;
  // an object it answers joins the held objects.
  void Invoke(IScriptObject* object, const std::u16string& name, uint32_t flags,
              std::vector<shared::ScriptValue> values);

  MacroArgValue CommandArgument(InputReader& in, int depth);
  MacroArgValue ChosenCommandArgument(ArgumentKind kind, uint8_t choice);
  shared::ScriptValue MemberArgument(InputReader& in, ArgumentKind kind, int depth);
  shared::ScriptValue ChosenMemberArgument(ArgumentKind kind, uint8_t choice);
  int32_t Integer(InputReader& in);
  int16_t Short(InputReader& in);
  double Real(InputReader& in);
  std::u16string Text(InputReader& in, bool raw);
  IScriptObject* PointObject(InputReader& in);
  IScriptObject* PointObject(uint8_t flags, double x, double y, double z);
  IScriptObject* FigureData(InputReader& in);
  IScriptObject* FigureData(uint8_t choice, const std::vector<std::pair<uint16_t, uint8_t>>& edits);
  // A record object whose members are the names given, each with a
  // spelled number or text.
  IScriptObject* UserObject(InputReader& in, std::initializer_list<const char16_t*> names);
  IScriptObject* HeldObject(uint8_t choice);
  void Hold(IScriptObject* object);

  const std::vector<std::vector<uint8_t>>& records_;
  // BW_MACRO_FUZZ_TRACE set: every call is written to the standard error.
  bool trace_;
  std::vector<IScriptObject*> held_;
};

}  // namespace macrofuzz
