// The text side of the document: the character style (decorations,
// rotation, colours, bold and italic, fonts) and the string search and
// replace setup (the matching rules for Japanese text, the direction, the
// status and count, the search and replace methods). The text-frame style
// is an attribute set (AttributeProxies.h).
#pragma once

#include "AttributeProxies.h"
#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

inline constexpr AttributeSetMembers kCharStyleSets{u"CharStyle", u"CharStyle", u"ChangeCharStyle",
                                                    u"CharStyle"};

// The puts take values of kind any as the caller built them; the two font
// puts send a 32-bit value before the font. "IsCaretOnInfoChar" answers a
// signed 8-bit value. "CharSize" is also read with its mode argument into
// the caller's value (CharSizeValue): mode 1 gives the size as the style
// holds it, the empty value while it is unset (which the real read turns
// into 0).
#define BW_CHAR_STYLE_MEMBERS(X, XN)              \
  X(CharSize, Get, kDouble)                       \
  XN(CharSizeValue, u"CharSize", GetValue, kLong) \
  X(FontFaceName, Get, kText)                     \
  X(UnderLine, GetPutValue)                       \
  X(UpperLine, GetPutValue)                       \
  X(StrikeThrough, GetPutValue)                   \
  X(CharBorder, GetPutValue)                      \
  X(Pattern, GetPutValue)                         \
  X(RotateAngle, GetPutValue)                     \
  X(OpenFace, GetPutValue)                        \
  X(Reverse, GetPutValue)                         \
  X(CharColor, GetPutValue)                       \
  X(DecoColor, Put, kAny)                         \
  X(Bold, GetPutValue)                            \
  X(Italic, GetPutValue)                          \
  X(KanjiFont, Put, kAny, kLong)                  \
  X(AlphabetFont, Put, kAny, kLong)               \
  X(GetCharAttr, Method, kBool, kAny, kAny)       \
  X(SetCharAttr, Method, kBool, kAny, kAny)       \
  X(IsCaretOnInfoChar, Method, kByte)

class CCharStyleProxy : public CAttributeSetProxy {
 public:
  // Kind 2 binds the style of the selection ("ChangeCharStyle"), any
  // other kind the style for new text ("CharStyle"); an unusable style
  // leaves the proxy empty with autoRelease clear.
  explicit CCharStyleProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kCharStyleSets, kind) {}
  // Takes over one reference of style (which may be null), such as the
  // object the document's "CharStyle" answered.
  explicit CCharStyleProxy(IScriptObject* style) { InitFromObject(style, TRUE); }
  BW_CHAR_STYLE_MEMBERS(BW_PROXY_MEMBER, BW_PROXY_NAMED_MEMBER)
};

// The match and ignore switches and "ReplaceCheck" can only be written.
#define BW_STRING_SETUP_MEMBERS(X)                             \
  X(MatchCase, Put, kBool)                                     \
  X(MatchByteCode, Put, kBool)                                 \
  X(MatchKana, Put, kBool)                                     \
  X(MatchKanaChouon, Put, kBool)                               \
  X(MatchKanjiOld, Put, kBool)                                 \
  X(MatchKanaOld, Put, kBool)                                  \
  X(MatchKanaSmall, Put, kBool)                                \
  X(MatchKanaZu, Put, kBool)                                   \
  X(MatchKanaBa, Put, kBool)                                   \
  X(MatchKanaChi, Put, kBool)                                  \
  X(MatchKanaJi, Put, kBool)                                   \
  X(MatchKanaHyu, Put, kBool)                                  \
  X(MatchKanaSe, Put, kBool)                                   \
  X(MatchKanaHo, Put, kBool)                                   \
  X(MatchKanaRepeat, Put, kBool)                               \
  X(MatchKanaAYa, Put, kBool)                                  \
  X(MatchKanaKiKu, Put, kBool)                                 \
  X(IgnoreChouon, Put, kBool)                                  \
  X(IgnoreDelimiter, Put, kBool)                               \
  X(IgnoreSpace, Put, kBool)                                   \
  X(MatchInflection, Put, kBool)                               \
  X(MatchOrthography, Put, kBool)                              \
  X(SearchDirection, Get, kLong)                               \
  X(Status, Get, kBool)                                        \
  X(ReplaceCount, Get, kLong)                                  \
  X(ReplaceCheck, Put, kBool)                                  \
  X(Search, Method, kLong, kText, kLong, kLong, kBool)         \
  X(ContinueSearch, Method, kLong)                             \
  X(SearchNext, Method, kLong)                                 \
  X(SearchPrevious, Method, kLong)                             \
  X(Replace, Method, kLong, kText, kText, kLong, kLong, kBool) \
  X(ContinueReplace, Method, kLong)                            \
  X(ReplaceNext, Method, kLong)                                \
  X(ReplacePrevious, Method, kLong)

class CStringSetupProxy : public CScriptObjectProxy {
 public:
  // Binds the current document's "StringSetup" (ComponentBinding.h).
  CStringSetupProxy();
  BW_STRING_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
