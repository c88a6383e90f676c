// Replacing a word throughout the document's text frames against laying the
// same frames out: 20 frames of 20,000 characters holding the word 1,000
// times in all, replaced by a word of the same length in one replace run
// over the whole document (each frame opened, searched through the string
// setup's search primitive, its matches replaced and the frame written
// back), timed against opening, laying out and writing back the same frames
// without a search. The target is a ratio of at most 2. It runs in a pane
// as the pane tests do, so it needs the test support: configure without
// BW_TESTS=OFF.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "PaneFixture.h"
#include "TextFrameMaker.h"
#include "interaction/TextEditMode.h"
#include "objectmodel/attributes/StringSetup.h"
#include "shell/DravDoc.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 3;
constexpr int kFrames = 20;
constexpr int kFrameCharacters = 20000;
constexpr int kWordsPerFrame = 50;
constexpr double kTarget = 2.0;
constexpr char16_t kWord[] = u"needle";
constexpr char16_t kOtherWord[] = u"thread";

// 20,000 characters of filler lines with the word at every 400th
// character.
std::u16string FrameText() {
  const std::u16string filler = u"text frame line ";
  std::u16string text;
  const size_t step = kFrameCharacters / kWordsPerFrame;
  for (int w = 0; w < kWordsPerFrame; ++w) {
    std::u16string part = kWord;
    while (part.size() + 1 < step) part += filler.substr(0, step - 1 - part.size());
    part += u'\r';
    text += part;
  }
  return text;
}

class TextSearchBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    page_ = pane->GetCurrentPage();
    const std::u16string text = FrameText();
    for (int f = 0; f < kFrames; ++f) textmaker::AddFrame(doc, page_, {text});
    CStringSetup* setup = doc->GetStringSetup();
    setup->m_replaceCheck = 0;
    setup->m_useQira = 0;
  }

  // Every frame opened, laid out and written back.
  double Layout() {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
      times.push_back(Milliseconds([&] {
        for (int f = 0; f < kFrames; ++f) {
          CTextFrameEditor editor(doc);
          editor.OpenFrameAt(page_, f, 3);
          editor.EndEditing(3);
        }
      }));
    }
    return Median(times);
  }

  // One replace run over the document, back and forth between the words.
  double Replace(int* replaced) {
    std::vector<double> times;
    doc->SetInputMode(50);
    auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
    if (!mode) return -1;
    for (int run = 0; run < kRuns; ++run) {
      const bool back = run % 2 == 1;
      times.push_back(Milliseconds([&] {
        mode->ReplaceWithArguments(back ? kOtherWord : kWord, back ? kWord : kOtherWord, 1, 2);
      }));
      *replaced = doc->GetStringSetup()->m_replaceCount;
    }
    doc->SetInputMode(1);
    return Median(times);
  }

  int page_ = 0;
};

TEST_F(TextSearchBench, ReplacingAWordInTwentyFramesAgainstLayingThemOut) {
  const double layout = Layout();
  int replaced = 0;
  const double replace = Replace(&replaced);
  std::printf("\nlayout of 20 frames of 20,000 characters %10.2f ms\n", layout);
  std::printf("replace run (%d words)                    %10.2f ms\n", replaced, replace);
  // A run that replaced the wrong number of words measured something else.
  bench::PrintRatio(replaced == kFrames * kWordsPerFrame ? replace : -1, layout, kTarget);
}

}  // namespace
