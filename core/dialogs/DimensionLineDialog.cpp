/*
 * Moves the dimension-line settings between record 55 and the dialog, and converts their texts
 * between UTF-16 and fixed-size code page 932 fields. The record's exchange calls ExchangeField
 * with a field number, which picks the member and the exchange matching its type; text members
 * take a detour through a wide string. OnInitDialog loads the record first, copies it as the
 * opening values, and only then rescales both copies, each by its own rules.
 */
#include "DimensionLineDialog.h"

#include <algorithm>
#include <cstring>

#include "win/Text.h"

namespace core {

// Clearing the whole field first supplies the terminating 0 and removes the tail of a longer
// earlier text; an empty text therefore leaves an empty field.
void StoreMultibyteText(std::u16string_view text, std::span<char> field) {
  if (field.empty()) return;
  std::fill(field.begin(), field.end(), '\0');
  if (text.empty()) return;
  const int count = static_cast<int>(text.size());
  const auto* wide = reinterpret_cast<LPCWSTR>(text.data());
  // The first call only measures. The explicit count means no terminator is converted, so needed
  // is the text's bytes alone.
  const int needed =
      WideCharToMultiByte(CP_SHIFT_JIS, 0, wide, count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return;
  std::string bytes(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_SHIFT_JIS, 0, wide, count, bytes.data(), needed, nullptr, nullptr);
  // One byte stays 0 for the terminator. In the 5-byte field of a symbol text, three double-byte
  // characters give 6 bytes and 4 are kept, which is two characters.
  const size_t kept = std::min(bytes.size(), field.size() - 1);
  std::memcpy(field.data(), bytes.data(), kept);
}

std::u16string MultibyteFieldText(std::span<const char> field) {
  size_t length = 0;
  bool lead = false;
  while (length < field.size() && field[length] != '\0') {
    // A trail byte can have a value that would also pass as a lead byte, so the byte after a lead
    // is taken as its trail without being tested.
    lead = lead ? false : IsDBCSLeadByte(static_cast<BYTE>(field[length])) != FALSE;
    ++length;
  }
  // A lead byte whose trail lies past the field (or is its end) is a
  // character cut in two: it is left out rather than joined with what
  // follows the field.
  if (lead) --length;
  // Also reached when the field held nothing but a lone lead byte; MultiByteToWideChar fails on a
  // count of 0.
  if (length == 0) return {};
  const int count = static_cast<int>(length);
  const int needed = MultiByteToWideChar(CP_SHIFT_JIS, 0, field.data(), count, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string text(static_cast<size_t>(needed), u'\0');
  MultiByteToWideChar(CP_SHIFT_JIS, 0, field.data(), count, reinterpret_cast<LPWSTR>(text.data()),
                      needed);
  return text;
}

// The exchange works on a wide copy, so the field itself changes only on loading, when Assign cuts
// the text to N bytes. In the other direction the field is just read.
template <size_t N>
void DimensionLineRecord::ExchangeMultibyte(uint16_t index, MultibyteText<N>& text, uint16_t type,
                                            int direction) {
  CString wide(text.Text().c_str());
  ExchangeText(index, &wide, type, direction);
  if (direction == kExchangeLoad) text.Assign(wide.str());
}

// The numbers are the field numbers of the stored record, so renumbering a case would pair a
// member with another member's stored value. The direction is passed through, letting one switch
// serve both loading and storing.
void DimensionLineRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  DimensionLineFields& f = fields;
  auto shortField = [&](int16_t& member) { ExchangeShort(index, &member, type, direction); };
  auto longField = [&](int32_t& member) { ExchangeLong(index, &member, type, direction); };
  auto realField = [&](double& member) { ExchangeScaled(index, &member, type, direction); };
  switch (index) {
    case 1:
      return longField(f.unused);
    case 2:
      return shortField(f.autoValue);
    case 3:
      return ExchangeMultibyte(index, f.autoValueChar, type, direction);
    case 4:
      return shortField(f.additionalLinePresence);
    case 5:
      return shortField(f.dragLinePresence);
    case 6:
      return shortField(f.permissible);
    case 7:
      return ExchangeMultibyte(index, f.permissibleChar, type, direction);
    case 8:
      return ExchangeMultibyte(index, f.permissibleChar1, type, direction);
    case 9:
      return ExchangeMultibyte(index, f.permissibleChar2, type, direction);
    case 10:
      return shortField(f.unit);
    case 11:
      return ExchangeMultibyte(index, f.unitChar, type, direction);
    case 12:
      return shortField(f.angleUnit);
    case 13:
      return shortField(f.symbolLength);
    case 14:
      return ExchangeMultibyte(index, f.symbolLengthChar, type, direction);
    case 15:
      return shortField(f.symbolDiameter);
    case 16:
      return ExchangeMultibyte(index, f.symbolDiameterChar, type, direction);
    case 17:
      return shortField(f.symbolRadius);
    case 18:
      return ExchangeMultibyte(index, f.symbolRadiusChar, type, direction);
    case 19:
      return shortField(f.symbolChamfering);
    case 20:
      return ExchangeMultibyte(index, f.symbolChamferingChar, type, direction);
    case 21:
      return ExchangeMultibyte(index, f.kanjiFont, type, direction);
    case 22:
      return ExchangeMultibyte(index, f.alphabetFont, type, direction);
    case 23:
      return realField(f.charSize);
    case 24:
      return realField(f.additionalLineSpace);
    case 25:
      return realField(f.measureLineHeight);
    case 26:
      return realField(f.measureLineSpace);
    case 27:
      return realField(f.charSpace);
    case 28:
      return realField(f.extendAdditionalLine);
    case 29:
      return realField(f.outerLine);
    case 30:
      return realField(f.dragLine);
    case 31:
      return realField(f.charLinesSpace);
    case 32:
      return realField(f.permissibleCharSize);
    case 33:
      return shortField(f.charPosition);
    case 34:
      return shortField(f.charDirection);
    case 35:
      return realField(f.valid);
    case 36:
      return shortField(f.arrowMode);
    case 37:
      return shortField(f.arrowType);
    case 38:
      return realField(f.arrowLength);
    case 39:
      return realField(f.dotSize);
    case 40:
      return realField(f.arrowAngle1);
    case 41:
      return realField(f.arrowAngle2);
    case 42:
      return shortField(f.lineKind);
    case 43:
      return shortField(f.lineSize);
    case 44:
      return realField(f.lineWidth);
    case 45:
      return longField(f.lineColor);
    case 54:
      return longField(f.charColor);
    case 55:
      return longField(f.charDecoColor);
    default:
      // Fields 46 to 53 map to charFlags[0] to charFlags[7]; other unlisted numbers exchange
      // nothing.
      if (index >= 46 && index <= 53) return shortField(f.charFlags[index - 46]);
  }
}

BOOL CDimensionLineDialog::OnInitDialog() {
  m_values.record.Load();
  DimensionLineFields& f = m_values.record.fields;
  DimensionLineFields& opening = m_values.opening;
  // Must come before the conversions below, or the opening values would lose the record's form.
  opening = f;
  // The items in the form the dialog's controls give them: lengths of the
  // numeric edits in tenths of a millimetre, the tolerance kind as its
  // radio index, the yes/no lists as values (1 yes, 0 no). The opening
  // values keep the record's form, but the lengths of 規格 and the
  // character size (tenths of a point) as the pages show them.
  constexpr double kTenthsPerUnit = 10.0;
  // Scaled in both copies: a charSpace of 0.5 becomes 5 in each.
  for (double DimensionLineFields::*length :
       {&DimensionLineFields::additionalLineSpace, &DimensionLineFields::charSpace,
        &DimensionLineFields::extendAdditionalLine, &DimensionLineFields::outerLine,
        &DimensionLineFields::dragLine, &DimensionLineFields::charLinesSpace,
        &DimensionLineFields::permissibleCharSize}) {
    f.*length *= kTenthsPerUnit;
    opening.*length *= kTenthsPerUnit;
  }
  // The arrow lengths change only in the current values: 2.0 becomes 20 while the opening value
  // stays 2.0.
  f.arrowLength *= kTenthsPerUnit;
  f.dotSize *= kTenthsPerUnit;
  // The reverse of the arrow lengths: a size of 10 points opens as 100, and the current value
  // stays 10.
  opening.charSize *= kTenthsPerUnit;
  // The record counts from 1 and the radio index from 0, so the default 1 becomes 0.
  f.permissible = static_cast<int16_t>(f.permissible - 1);
  constexpr int16_t kYesChoice = 1;
  // Anything but 1 counts as no, so the record's 2 becomes 0.
  for (int16_t& flag : f.charFlags) flag = flag == kYesChoice ? 1 : 0;
  return TRUE;
}

}  // namespace core
