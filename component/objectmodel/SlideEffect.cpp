/*
 * Keeps the parameters of a page transition, translates between effect codes, table positions and
 * Japanese names, and works with the effects library on the parameter block. SetIndex goes through
 * CodeOfIndex to SetCode, which stores a code and its index together. GetName splits a code into
 * family and direction, and CodeOfNames joins the two again. Write and Read carry the block and
 * the index to and from the document as a record of fixed length.
 */
#include "objectmodel/SlideEffect.h"

#include <algorithm>

#include "objectmodel/EffectLibrary.h"
#include "shared/ByteOrder.h"

IMPLEMENT_DYNCREATE(CSlideEffect, CCmdTarget)

namespace {

// The 77 codes, index 1 first.
constexpr std::array<uint16_t, CSlideEffect::kCodeCount> kEffectCodes = {
    0x0000,                                                                          //
    0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,  //
    0x010B, 0x010C,                                                                  //
    0x0201, 0x0202, 0x0203, 0x0204, 0x0209, 0x020A, 0x020B, 0x020C,                  //
    0x0305, 0x0306, 0x0307, 0x0308,                                                  //
    0x0401, 0x0402, 0x0403, 0x0404,                                                  //
    0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506, 0x0507, 0x0508, 0x0509, 0x050A,  //
    0x050B, 0x050C,                                                                  //
    0x060D, 0x060E, 0x070D, 0x070E,                                                  //
    0x0809, 0x080A, 0x080B, 0x080C,                                                  //
    0x0901, 0x0902, 0x0903, 0x0904,                                                  //
    0x0A05, 0x0A06, 0x0A07, 0x0A08,                                                  //
    0x0B05, 0x0B06, 0x0B07, 0x0B08,                                                  //
    0x0C01, 0x0C02, 0x0C03, 0x0C04, 0x0C09, 0x0C0A, 0x0C0B, 0x0C0C,                  //
    0x0D00, 0x0E00, 0x0F00, 0x1000, 0x1100,                                          //
    0x120F, 0x1210, 0x1211,
};

// The position is the code's high byte, so the order must not change: 0x0C01 has family 12, ストレッチ.
constexpr std::array<const char16_t*, 19> kFamilyNames = {
    u"なし",         u"ワイプ",         u"三角ワイプ",       u"ページターン",
    u"ブラインド",   u"スライド",       u"四方スライド",     u"三角スライド",
    u"交互スライド", u"スクロール",     u"背景白スクロール", u"背景黒スクロール",
    u"ストレッチ",   u"ボックスアウト", u"ボックスイン",     u"ズームイン",
    u"ズームアウト", u"シャッター",     u"ディゾルブ",
};

// Index 0 (no direction) has no name.
constexpr std::array<const char16_t*, 18> kDirectionNames = {
    nullptr,         u"右へ",   u"左へ",   u"下へ",       u"上へ",         u"右下へ",
    u"左下へ",       u"右上へ", u"左上へ", u"開く(左右)", u"閉じる(左右)", u"開く(上下)",
    u"閉じる(上下)", u"開く",   u"閉じる", u"小さい",     u"普通",         u"大きい",
};

constexpr int kFamilyShift = 8;
constexpr uint32_t kDirectionMask = 0xFF;

}  // namespace

CSlideEffect::CSlideEffect() = default;
CSlideEffect::~CSlideEffect() = default;

// A result of 0 is ambiguous: it is also the code at index 1, no effect. SetIndex therefore checks
// the range itself before calling.
uint32_t CSlideEffect::CodeOfIndex(int32_t index) {
  if (index < 1 || index > kCodeCount) return 0;
  return kEffectCodes[static_cast<size_t>(index - 1)];
}

// Code 0 is in the table and answers 1, so a result of 0 can only mean an unknown code.
int32_t CSlideEffect::IndexOfCode(uint32_t code) {
  const auto* found = std::find(kEffectCodes.begin(), kEffectCodes.end(), code);
  return found == kEffectCodes.end() ? 0 : static_cast<int32_t>(found - kEffectCodes.begin()) + 1;
}

bool CSlideEffect::SetCode(uint32_t code) {
  const int32_t index = IndexOfCode(code);
  if (index == 0) return false;
  parameters_[1] = static_cast<int32_t>(code);
  index_ = index;
  // Choosing no effect keeps the earlier code: after 0x0101 and then 0, the current code is 0 and
  // the last code is still 0x0101.
  if (code != 0) lastCode_ = code;
  return true;
}

bool CSlideEffect::SetIndex(int32_t index) {
  if (index < 1 || index > count_) return false;
  return SetCode(CodeOfIndex(index));
}

bool CSlideEffect::SetFramesCount(int32_t frames) {
  parameters_[2] = frames;
  return true;
}

bool CSlideEffect::SetCompleteTime(int32_t milliseconds) {
  parameters_[3] = milliseconds;
  return true;
}

// Index 22, for example, has code 0x0305: family 3 and direction 5 give ページターン(右下へ). The text is
// built in name_, which is why the next call overwrites it.
const char16_t* CSlideEffect::GetName(int32_t index) {
  if (index < 1 || index > count_) return nullptr;
  const uint32_t code = CodeOfIndex(index);
  const uint32_t family = code >> kFamilyShift;
  const uint32_t direction = code & kDirectionMask;
  if (family >= kFamilyNames.size() || direction >= kDirectionNames.size()) return nullptr;
  name_ = kFamilyNames[family];
  // Direction 0 has a null name, which must not be appended to a string.
  if (direction != 0) name_ += std::u16string(u"(") + kDirectionNames[direction] + u")";
  return name_.c_str();
}

// The reverse of GetName: ページターン and 右下へ are found at 3 and 5 and give 0x0305. The pair is not
// looked up in kEffectCodes, so ワイプ with 小さい gives 0x010F, which SetCode then refuses.
int32_t CSlideEffect::CodeOfNames(std::u16string_view family, std::u16string_view direction) {
  const auto familyAt = std::find(kFamilyNames.begin(), kFamilyNames.end(), family);
  if (familyAt == kFamilyNames.end()) return -1;
  size_t directionIndex = 0;
  if (!direction.empty()) {
    const auto directionAt =
        std::find_if(kDirectionNames.begin() + 1, kDirectionNames.end(),
                     [direction](const char16_t* name) { return direction == name; });
    if (directionAt == kDirectionNames.end()) return -1;
    directionIndex = static_cast<size_t>(directionAt - kDirectionNames.begin());
  }
  return static_cast<int32_t>(
      (static_cast<uint32_t>(familyAt - kFamilyNames.begin()) << kFamilyShift) | directionIndex);
}

int32_t CSlideEffect::DrawTransition(HDC dc, const RECT& rect, HBITMAP newBitmap,
                                     HBITMAP oldBitmap) const {
  auto draw = EffectEntry<bweffect::DrawBitmapEntry>(bweffect::kDrawBitmap);
  // The library takes LONG values, so the block is copied in its order: first word, code, frame
  // count, completion time.
  const std::array<LONG, 4> block{parameters_[0], parameters_[1], parameters_[2], parameters_[3]};
  return draw(dc, &rect, newBitmap, oldBitmap, block.data());
}

int32_t CSlideEffect::GetEffectType(int32_t a, int32_t b) const {
  return EffectEntry<bweffect::GetEffectTypeEntry>(bweffect::kGetEffectType)(a, b);
}

bool CSlideEffect::ConvertFromOld(int32_t oldNumber) {
  auto convert = EffectEntry<bweffect::TypeChange16to32Entry>(bweffect::kTypeChange16to32);
  // The library fills a local block, so a refusal cannot leave parameters_ half changed.
  std::array<LONG, 4> block{};
  if (!convert(oldNumber, block.data(), 0)) return false;
  std::copy(block.begin(), block.end(), parameters_.begin());
  const uint32_t code = static_cast<uint32_t>(parameters_[1]);
  // The block carries no index, so it is derived from the code; a code outside the table gives 0.
  index_ = IndexOfCode(code);
  lastCode_ = code;
  return true;
}

int32_t CSlideEffect::ConvertToOld(int32_t* out) const {
  auto convert = EffectEntry<bweffect::TypeChange32to16Entry>(bweffect::kTypeChange32to16);
  // Starts at 0 so that out has a defined value even if the library stores nothing. A null out is
  // allowed.
  LONG old = 0;
  const LONG result = convert(parameters_[0], parameters_[1], parameters_[2], parameters_[3], &old);
  if (out) *out = old;
  return result;
}

std::vector<uint8_t> CSlideEffect::Write() const {
  std::vector<uint8_t> bytes(kRecordBytes);
  // The length counts itself: 4 bytes for it, 16 for the parameters at offsets 4 to 19, and 4 for
  // the index at 20 make 24.
  shared::PutU32BE(bytes.data(), kRecordBytes);
  for (size_t i = 0; i < parameters_.size(); ++i) {
    shared::PutU32BE(bytes.data() + 4 + 4 * i, static_cast<uint32_t>(parameters_[i]));
  }
  shared::PutU32BE(bytes.data() + 20, static_cast<uint32_t>(index_));
  return bytes;
}

uint32_t CSlideEffect::Read(const uint8_t* bytes, size_t available) {
  // The available size is tested first, so the length field is not read from a shorter buffer.
  // Both tests come before any member is changed.
  if (available < kRecordBytes || shared::ReadU32BE(bytes) != kRecordBytes) return 0;
  for (size_t i = 0; i < parameters_.size(); ++i) {
    parameters_[i] = static_cast<int32_t>(shared::ReadU32BE(bytes + 4 + 4 * i));
  }
  index_ = static_cast<int32_t>(shared::ReadU32BE(bytes + 20));
  lastCode_ = static_cast<uint32_t>(parameters_[1]);
  return kRecordBytes;
}
