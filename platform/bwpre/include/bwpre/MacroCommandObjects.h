// The macro environment's side of a numbered macro command: the argument
// object a command reads, the result object it writes and the parameter
// descriptors of a query command.
//
// The operations are in slot order after the three IUnknown slots. Where
// the environment passes a variable list of array subscripts, these
// interfaces take a count and an array of subscripts instead, so that no
// variable argument list crosses a virtual call.
//
// MacroCommandArgs, MacroCommandResult and MacroCommandParameters are this
// run time's own objects behind the three interfaces: a macro (or a test)
// fills the arguments as run-time values and reads back the return value,
// the by-reference arguments, the parameter answers and the array elements.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bwpre/ScriptObject.h"
#include "bwpre/Value.h"
#include "com/Guid.h"
#include "com/SimpleUnknown.h"

inline constexpr IID IID_IMacroCommandArgs = com::MakeGuid("E34AABA1-DCA2-11D2-B821-0060083A3D4C");
inline constexpr IID IID_IMacroCommandResult =
    com::MakeGuid("E34AABA2-DCA2-11D2-B821-0060083A3D4C");
inline constexpr IID IID_IMacroCommandParameters =
    com::MakeGuid("E34AABA3-DCA2-11D2-B821-0060083A3D4C");

// The run time's record class and the figure data class.
inline constexpr CLSID CLSID_ScriptRecord = com::MakeGuid("789B4FA3-0770-11CF-96DA-0020AFD806F4");
inline constexpr CLSID CLSID_FigureData = com::MakeGuid("CAC84841-CCF4-11D1-B0AE-00A0245EFD1C");

// Type codes GetType and GetElementType answer.
inline constexpr int16_t kMacroArgShort = 1;
inline constexpr int16_t kMacroArgLong = 5;
inline constexpr int16_t kMacroArgString = 7;
inline constexpr int16_t kMacroArgObject = 9;
inline constexpr int16_t kMacroArgColor = 96;
inline constexpr int16_t kMacroArgArray = 99;
inline constexpr int16_t kMacroArgDouble = 4;
inline constexpr int16_t kMacroArgMissing = 0;

// One array subscript: a number or a member name.
using MacroSubscript = std::variant<int32_t, std::u16string>;

struct IMacroCommandParameters : IUnknown {
  // The descriptor of parameter i; handed unchanged to the result setters.
  virtual const void* ParameterAt(int16_t i) = 0;
};

struct IMacroCommandArgs : IUnknown {
  virtual int16_t GetElementType(int16_t i, int16_t j) = 0;
  virtual int16_t GetType(int16_t i) = 0;
  virtual int16_t GetShortElement(int16_t i, int16_t j) = 0;
  virtual int16_t GetShort(int16_t i) = 0;
  virtual int32_t GetLong(int16_t i) = 0;
  virtual double GetDouble(int16_t i) = 0;
  virtual int32_t GetColorElement(int16_t i, int16_t j) = 0;
  virtual int32_t GetColor(int16_t i) = 0;
  virtual int16_t GetStringElementLength(int16_t i, int16_t j) = 0;
  virtual int16_t GetStringLength(int16_t i) = 0;
  virtual void CopyStringElement(int16_t i, int16_t j, char16_t* buffer, int16_t length) = 0;
  virtual void CopyStringLimited(int16_t i, char16_t* buffer, int16_t capacity) = 0;
  virtual void CopyString(int16_t i, char16_t* buffer, int16_t n) = 0;
  // Borrowed text, valid during the command; null for a missing argument.
  virtual const char16_t* GetString(int16_t i) = 0;
  virtual int32_t GetBool(int16_t i) = 0;
  // The object getters hand out a new reference the caller releases.
  virtual IScriptObject* GetObjectElement(int16_t i, int16_t j) = 0;
  virtual IScriptObject* GetObject(int16_t i) = 0;
  virtual IUnknown* GetInterface(int16_t i) = 0;
  virtual int16_t GetCount(int16_t i) = 0;
  virtual int32_t IsMissing(int16_t i) = 0;
  virtual int32_t IsMissingAt(int16_t i, int count, const int32_t* subscripts) = 0;
  virtual int32_t GetShortElementInRange(int16_t i, int16_t j, int16_t* out, int16_t min,
                                         int16_t max) = 0;
  virtual int32_t GetShortInRange(int16_t i, int16_t* out, int16_t min, int16_t max) = 0;
  virtual int32_t GetLongInRange(int16_t i, int32_t* out, int32_t min, int32_t max) = 0;
  virtual int32_t GetDoubleInRange(int16_t i, double* out, double min, double max) = 0;
  virtual int16_t GetShortAt(int16_t i, int count, const int32_t* subscripts) = 0;
  virtual const char16_t* GetStringAt(int16_t i, int count, const int32_t* subscripts) = 0;
  virtual IScriptObject* GetObjectAt(int16_t i, int count, const int32_t* subscripts) = 0;
  virtual IMacroCommandParameters* GetParameters(int32_t command) = 0;
  virtual IScriptObject* GetUserGradation(int16_t n) = 0;
  virtual IScriptObject* GetUserPattern(int16_t n) = 0;
  virtual IScriptObject* GetUserLineStyle(int16_t n) = 0;
  virtual int32_t ColorFromIndex(int16_t n) = 0;
};

struct IMacroCommandResult : IUnknown {
  virtual void SetArgEmpty(int16_t i, const void* descriptor) = 0;
  virtual void Reset() = 0;
  virtual void SetArgShort(int16_t value, int16_t i, const void* descriptor) = 0;
  virtual void SetShort(int16_t value) = 0;
  virtual void SetArgLong(int32_t value, int16_t i, const void* descriptor) = 0;
  virtual void SetLong(int32_t value) = 0;
  virtual void SetArgDouble(double value, int16_t i, const void* descriptor) = 0;
  virtual void SetDouble(double value) = 0;
  virtual void SetArgColor(int32_t value, int16_t i, const void* descriptor) = 0;
  virtual void SetColor(int32_t value) = 0;
  virtual void SetArgString(const std::u16string& value, int16_t i, const void* descriptor) = 0;
  virtual void SetString(const std::u16string& value) = 0;
  virtual void SetBool(int32_t value) = 0;
  virtual void SetArgObject(IUnknown* object, int16_t i, const void* descriptor) = 0;
  // Takes its own reference; the caller releases its one afterwards.
  virtual void SetObject(IUnknown* object) = 0;
  virtual void SetParamShort(int16_t value, const void* descriptor) = 0;
  virtual void SetParamLong(int32_t value, const void* descriptor) = 0;
  virtual void SetParamDouble(double value, const void* descriptor) = 0;
  virtual void SetParamString(const std::u16string& value, const void* descriptor) = 0;
  virtual void SetParamText(const char16_t* value, const void* descriptor) = 0;
  virtual void SetParamObject(IUnknown* object, const void* descriptor) = 0;
  virtual void SetArrayShort(int16_t value, int count, const MacroSubscript* subscripts) = 0;
  virtual void SetArrayBool(int32_t value, int count, const MacroSubscript* subscripts) = 0;
  virtual void SetArrayLong(int32_t value, int count, const MacroSubscript* subscripts) = 0;
  virtual void SetArrayDouble(double value, int count, const MacroSubscript* subscripts) = 0;
  virtual void SetArrayColor(int32_t value, int count, const MacroSubscript* subscripts) = 0;
  virtual void SetArrayString(const std::u16string& value, int count,
                              const MacroSubscript* subscripts) = 0;
  virtual void SetArrayText(const char16_t* value, int count, const MacroSubscript* subscripts) = 0;
  virtual void SetArrayObject(IUnknown* object, int count, const MacroSubscript* subscripts) = 0;
  virtual int16_t UserLineStyleNumber(const void* record) = 0;
  virtual int16_t UserPatternNumber(const void* record) = 0;
};

// ---------------------------------------------------------------------------
// The run time's objects behind the interfaces.

// A colour value of the macro language: low byte red, then green, then blue.
struct MacroColor {
  uint32_t value;
};

// One argument value. An array holds its elements in order; a missing
// argument is std::monostate.
struct MacroArgValue {
  using Array = std::vector<MacroArgValue>;
  std::variant<std::monostate, int32_t, double, std::u16string, IUnknown*, Array, MacroColor> value;

  MacroArgValue() = default;
  MacroArgValue(int32_t v) : value(v) {}
  MacroArgValue(double v) : value(v) {}
  MacroArgValue(std::u16string v) : value(std::move(v)) {}
  MacroArgValue(const char16_t* v) : value(std::u16string(v)) {}
  MacroArgValue(IUnknown* v) : value(v) {}
  MacroArgValue(Array v) : value(std::move(v)) {}
  MacroArgValue(MacroColor v) : value(v) {}
};

// A parameter descriptor: parameter index of the parameter list of
// command. The argument object keeps each one at a fixed address for its
// whole life, so the same command and index always give the same
// descriptor and a descriptor a result setter was handed stays valid.
struct MacroParameterDescriptor {
  int32_t command;
  int16_t index;
};

// The arguments of one command. Objects are held with one reference each.
class MacroCommandArgs : public com::SimpleUnknown<IMacroCommandArgs, IID_IMacroCommandArgs> {
 public:
  explicit MacroCommandArgs(std::vector<MacroArgValue> values);

  // The descriptor of parameter i of a command's list; null for a negative
  // index.
  const MacroParameterDescriptor* Descriptor(int32_t command, int16_t i);
  // Parameter objects handed out by GetParameters and not yet released.
  int OpenParameterObjects() const { return openParameters_; }

  // The colour value ColorFromIndex answers for a colour number.
  void SetColorTable(std::map<int16_t, int32_t> colours) { colours_ = std::move(colours); }
  // The macro's user-defined objects by number: the argument object takes
  // a reference on each and hands out a new one from GetUserGradation,
  // GetUserPattern and GetUserLineStyle (null for a number not given).
  enum class UserObjectKind { kGradation, kPattern, kLineStyle };
  void SetUserObject(UserObjectKind kind, int16_t n, IScriptObject* object);

  int16_t GetElementType(int16_t i, int16_t j) override;
  int16_t GetType(int16_t i) override;
  int16_t GetShortElement(int16_t i, int16_t j) override;
  int16_t GetShort(int16_t i) override;
  int32_t GetLong(int16_t i) override;
  double GetDouble(int16_t i) override;
  int32_t GetColorElement(int16_t i, int16_t j) override;
  int32_t GetColor(int16_t i) override;
  int16_t GetStringElementLength(int16_t i, int16_t j) override;
  int16_t GetStringLength(int16_t i) override;
  void CopyStringElement(int16_t i, int16_t j, char16_t* buffer, int16_t length) override;
  void CopyStringLimited(int16_t i, char16_t* buffer, int16_t capacity) override;
  void CopyString(int16_t i, char16_t* buffer, int16_t n) override;
  const char16_t* GetString(int16_t i) override;
  int32_t GetBool(int16_t i) override;
  IScriptObject* GetObjectElement(int16_t i, int16_t j) override;
  IScriptObject* GetObject(int16_t i) override;
  IUnknown* GetInterface(int16_t i) override;
  int16_t GetCount(int16_t i) override;
  int32_t IsMissing(int16_t i) override;
  int32_t IsMissingAt(int16_t i, int count, const int32_t* subscripts) override;
  int32_t GetShortElementInRange(int16_t i, int16_t j, int16_t* out, int16_t min,
                                 int16_t max) override;
  int32_t GetShortInRange(int16_t i, int16_t* out, int16_t min, int16_t max) override;
  int32_t GetLongInRange(int16_t i, int32_t* out, int32_t min, int32_t max) override;
  int32_t GetDoubleInRange(int16_t i, double* out, double min, double max) override;
  int16_t GetShortAt(int16_t i, int count, const int32_t* subscripts) override;
  const char16_t* GetStringAt(int16_t i, int count, const int32_t* subscripts) override;
  IScriptObject* GetObjectAt(int16_t i, int count, const int32_t* subscripts) override;
  IMacroCommandParameters* GetParameters(int32_t command) override;
  IScriptObject* GetUserGradation(int16_t n) override;
  IScriptObject* GetUserPattern(int16_t n) override;
  IScriptObject* GetUserLineStyle(int16_t n) override;
  int32_t ColorFromIndex(int16_t n) override;

 private:
  ~MacroCommandArgs() override;
  const MacroArgValue* At(int16_t i) const;
  const MacroArgValue* ElementAt(int16_t i, int count, const int32_t* subscripts) const;
  static double NumberOf(const MacroArgValue* value);
  // A colour value as stored, or a number taken as one.
  static int32_t ColorOf(const MacroArgValue* value);
  static IScriptObject* ObjectOf(const MacroArgValue* value);

  friend class MacroCommandParameters;

  std::vector<MacroArgValue> values_;
  IScriptObject* UserObject(UserObjectKind kind, int16_t n) const;

  std::map<int16_t, int32_t> colours_;
  std::map<std::pair<UserObjectKind, int16_t>, IScriptObject*> userObjects_;
  std::map<std::pair<int32_t, int16_t>, MacroParameterDescriptor> descriptors_;
  int openParameters_ = 0;
};

// The parameter list of one command: its descriptors, kept by the argument
// object it came from (held with one reference while the list lives).
class MacroCommandParameters
    : public com::SimpleUnknown<IMacroCommandParameters, IID_IMacroCommandParameters> {
 public:
  MacroCommandParameters(MacroCommandArgs* owner, int32_t command);
  const void* ParameterAt(int16_t i) override;

 private:
  ~MacroCommandParameters() override;

  MacroCommandArgs* owner_;
  int32_t command_;
};

// One value a command wrote: a number, a text or an object (held with one
// reference), and the descriptor (or member name) it was written through,
// null when none was given.
struct MacroResultValue {
  std::variant<std::monostate, int32_t, double, std::u16string, IUnknown*> value;
  const void* descriptor = nullptr;
};

class MacroCommandResult : public com::SimpleUnknown<IMacroCommandResult, IID_IMacroCommandResult> {
 public:
  MacroCommandResult() = default;

  // What the commands wrote; Reset empties the return value and the array.
  const MacroResultValue& ReturnValue() const { return return_; }
  const std::map<std::vector<MacroSubscript>, MacroResultValue>& ArrayElements() const {
    return array_;
  }
  // By-reference arguments by index, parameter answers in the order given.
  const std::map<int16_t, MacroResultValue>& ArgValues() const { return args_; }
  const std::vector<MacroResultValue>& ParamValues() const { return params_; }
  int ResetCount() const { return resets_; }
  // The numbers the macro environment gives a user line style or a user
  // pattern it is handed (0: it cannot number it), and the last record it
  // was handed of each (a 6-byte line-style item, a CUserPattern).
  void SetUserNumbers(int16_t lineStyle, int16_t pattern) {
    lineStyleNumber_ = lineStyle;
    patternNumber_ = pattern;
  }
  const void* LastUserLineStyle() const { return lastLineStyle_; }
  const void* LastUserPattern() const { return lastPattern_; }

  void SetArgEmpty(int16_t i, const void* descriptor) override;
  void Reset() override;
  void SetArgShort(int16_t value, int16_t i, const void* descriptor) override;
  void SetShort(int16_t value) override;
  void SetArgLong(int32_t value, int16_t i, const void* descriptor) override;
  void SetLong(int32_t value) override;
  void SetArgDouble(double value, int16_t i, const void* descriptor) override;
  void SetDouble(double value) override;
  void SetArgColor(int32_t value, int16_t i, const void* descriptor) override;
  void SetColor(int32_t value) override;
  void SetArgString(const std::u16string& value, int16_t i, const void* descriptor) override;
  void SetString(const std::u16string& value) override;
  void SetBool(int32_t value) override;
  void SetArgObject(IUnknown* object, int16_t i, const void* descriptor) override;
  void SetObject(IUnknown* object) override;
  void SetParamShort(int16_t value, const void* descriptor) override;
  void SetParamLong(int32_t value, const void* descriptor) override;
  void SetParamDouble(double value, const void* descriptor) override;
  void SetParamString(const std::u16string& value, const void* descriptor) override;
  void SetParamText(const char16_t* value, const void* descriptor) override;
  void SetParamObject(IUnknown* object, const void* descriptor) override;
  void SetArrayShort(int16_t value, int count, const MacroSubscript* subscripts) override;
  void SetArrayBool(int32_t value, int count, const MacroSubscript* subscripts) override;
  void SetArrayLong(int32_t value, int count, const MacroSubscript* subscripts) override;
  void SetArrayDouble(double value, int count, const MacroSubscript* subscripts) override;
  void SetArrayColor(int32_t value, int count, const MacroSubscript* subscripts) override;
  void SetArrayString(const std::u16string& value, int count,
                      const MacroSubscript* subscripts) override;
  void SetArrayText(const char16_t* value, int count, const MacroSubscript* subscripts) override;
  void SetArrayObject(IUnknown* object, int count, const MacroSubscript* subscripts) override;
  int16_t UserLineStyleNumber(const void* record) override;
  int16_t UserPatternNumber(const void* record) override;

 private:
  ~MacroCommandResult() override;
  static void Store(MacroResultValue& slot, MacroResultValue value);
  void StoreArray(int count, const MacroSubscript* subscripts, MacroResultValue value);

  MacroResultValue return_;
  std::map<std::vector<MacroSubscript>, MacroResultValue> array_;
  std::map<int16_t, MacroResultValue> args_;
  std::vector<MacroResultValue> params_;
  int resets_ = 0;
  int16_t lineStyleNumber_ = 0;
  int16_t patternNumber_ = 0;
  const void* lastLineStyle_ = nullptr;
  const void* lastPattern_ = nullptr;
};
