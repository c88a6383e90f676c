// The keyword table of the RTF reader.
#pragma once

namespace textconv {

struct RtfKeyword {
  const char* word;  // without its backslash
  int kind;
  int index;
};

inline constexpr int kRtfCharacter = 1;
inline constexpr int kRtfQuoteMark = 2;
inline constexpr int kRtfGroup = 3;
inline constexpr int kRtfProperty = 4;
inline constexpr int kRtfSpecial = 5;
inline constexpr int kRtfIgnored = 6;
inline constexpr int kRtfFieldPart = 7;
inline constexpr int kRtfDocumentInfo = 8;
inline constexpr int kRtfShapePart = 9;

extern const RtfKeyword kRtfKeywords[];
extern const int kRtfKeywordCount;

}  // namespace textconv
