// The macro's own attribute definitions: user line styles, user fill
// patterns and user gradations, read from the objects the macro
// environment keeps and turned into the forms figure records and attribute
// objects hold.
#include <span>
#include <string>

#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "geometry/PatternText.h"
#include "objectmodel/attributes/UserLineStyle.h"
#include "objectmodel/attributes/UserPattern.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"

namespace {

constexpr const char16_t* kPatternMembers[] = {u"Pattern8", u"Pattern16", u"Pattern24",
                                               u"Pattern32"};
constexpr const char16_t* kGradationMembers[] = {u"GradationType", u"CenterX", u"CenterY",
                                                 u"SlantAngle"};

// A member of a macro object; empty when the object has no such member.
void ReadMember(IScriptObject* object, const char16_t* name, shared::ScriptValue* value) {
  shared::GetPropertyByName(object, name, value);
}

std::u16string MemberText(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  ReadMember(object, name, &value);
  if (value.IsMissing()) return {};
  shared::CScriptString text;
  value.ToScriptString(text);
  return text.Text() ? std::u16string(text.Text()) : std::u16string();
}

}  // namespace

void CMacroCommandSet::ReadUserLineStyle(int32_t n, uint8_t* item) const {
  ScriptObjectRef style(args_->GetUserLineStyle(static_cast<int16_t>(n)));
  if (!style) Raise(kErrBadArgument);
  shared::OwnedScriptValue length;
  ReadMember(style.get(), u"Length", &length);
  const std::u16string pattern = MemberText(style.get(), u"Pattern");
  shared::PutU16LE(item, static_cast<uint16_t>(length.IsMissing() ? 0 : length.ToShortChecked()));
  DotTextToBitPattern(pattern, std::span<uint8_t, 4>(item + 2, 4));
}

CMacroCommandSet::UserPatternBitmaps CMacroCommandSet::ReadUserPatternBitmaps(
    IScriptObject* object) const {
  UserPatternBitmaps out;
  for (int k = 0; k < CUserPattern::kSizeCount; ++k) {
    const std::u16string rows = MemberText(object, kPatternMembers[k]);
    if (rows.empty()) continue;
    const int size = CUserPattern::kSizes[k];
    std::vector<uint8_t> bitmap(static_cast<size_t>(size * size / 8));
    // A text too short for its rows would be read past its end.
    if (!HexTextToPatternRows(rows, size, bitmap)) Raise(kErrBadArgument);
    out.bitmaps[k] = std::move(bitmap);
    out.mask |= 1 << k;
  }
  return out;
}

bool CMacroCommandSet::ReadUserGradation(int32_t n, int16_t values[4]) const {
  ScriptObjectRef gradation(args_->GetUserGradation(static_cast<int16_t>(n)));
  if (!gradation) return false;
  for (int k = 0; k < 4; ++k) {
    shared::OwnedScriptValue value;
    ReadMember(gradation.get(), kGradationMembers[k], &value);
    values[k] = value.IsMissing() ? 0 : value.ToShortChecked();
  }
  return true;
}
