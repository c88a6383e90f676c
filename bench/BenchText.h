// Text the text benchmarks lay out and draw: Japanese phrases and Latin
// words, a paragraph end now and then.
#pragma once

#include <string>

namespace bench {

inline std::u16string MixedText(int count) {
  const std::u16string pieces[] = {u"日本語の文章を組む。", u"Latin words ",     u"かなとカナ、",
                                   u"and digits 2024 ",     u"「括弧」で囲む。", u"layout "};
  std::u16string text;
  for (int i = 0; static_cast<int>(text.size()) < count; ++i) {
    text += pieces[i % 6];
    if (i % 60 == 59) text += u"\r";
  }
  text.resize(static_cast<size_t>(count));
  return text;
}

}  // namespace bench
