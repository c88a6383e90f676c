/*
 * Packs the search text, replace text and rules of a string setup into the fixed byte layout of a
 * search request, and reads a text field back out. The request starts zero-filled, so the zeros
 * behind a shorter text mark its end. A text is cut at 256 units; one that fills its field has no
 * NUL, and the reader stops at the field's end.
 */
#include "text/TextSearchRequest.h"

#include "objectmodel/attributes/StringSetup.h"
#include "shared/ByteOrder.h"

namespace {

constexpr size_t kRawTextBytes = 512;

void PutUnits(TextSearchRequest& request, size_t offset, std::u16string_view text) {
  const size_t count = std::min(text.size(), kSearchTextUnits);
  for (size_t i = 0; i < count; ++i) shared::PutU16LE(request.data() + offset + 2 * i, text[i]);
}

// A backslash followed by "n" or "t" stands for a carriage return or a tab.
std::u16string SearchPattern(std::u16string_view text) {
  std::u16string pattern;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the end or before another character stays as it is. A backslash cannot be
    // escaped: two of them before an "n" give one backslash and a carriage return.
    if (text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u't')) {
      pattern.push_back(text[i + 1] == u'n' ? u'\r' : u'\t');
      ++i;
    } else {
      pattern.push_back(text[i]);
    }
  }
  return pattern;
}

}  // namespace

static_assert(kRawReplaceTextOffset + kRawTextBytes <= kSearchFlagsOffset);

TextSearchRequest BuildTextSearchRequest(const CStringSetup& setup) {
  TextSearchRequest request{};
  PutUnits(request, kSearchPatternOffset, SearchPattern(setup.m_searchText.View()));
  PutUnits(request, kRawSearchTextOffset, setup.m_searchText.View());
  PutUnits(request, kRawReplaceTextOffset, setup.m_replaceText.View());
  uint8_t flags = 0;
  // The bits up to kSearchForward are set when their setting is off, so a setup with everything
  // off gives 0x7E, not 0.
  if (!setup.m_rules[CStringSetup::kMatchCase]) flags |= kSearchIgnoreCase;
  if (!setup.m_rules[CStringSetup::kMatchByteCode]) flags |= kSearchIgnoreByteCode;
  if (!setup.m_rules[CStringSetup::kMatchKana]) flags |= kSearchIgnoreKana;
  if (!setup.m_useQira) flags |= kSearchPlain;
  if (!setup.m_searchModeFlag) flags |= kSearchModeOne;
  if (!setup.m_searchDirectionFlag) flags |= kSearchForward;
  if (setup.m_replaceCheck) flags |= kSearchConfirm;
  request[kSearchFlagsOffset] = flags;
  return request;
}

std::u16string RequestText(const TextSearchRequest& request, size_t offset) {
  std::u16string text;
  for (size_t i = 0; i < kSearchTextUnits; ++i) {
    const char16_t unit = shared::ReadU16LE(request.data() + offset + 2 * i);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}
