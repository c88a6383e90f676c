// The document-information pane's texts: the total editing time counted
// up to whole minutes with its units and padding, and the document times.
#include <gtest/gtest.h>

#include "FileDialogInfoPanes.h"
#include "win/Text.h"

namespace {

std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

TEST(FileDialogInfoPanes, EditingTimeCountsUpToWholeMinutesWithHoursFromOneHourOn) {
  const struct {
    uint32_t hundredths;
    std::u16string shown;
  } cases[] = {
      {0, u"0 分"},
      {1, u"1 分"},
      {6000, u"1 分"},
      {6001, u"2 分"},
      {359999, u"1 時間  0 分"},  // sixty minutes counted up make an hour
      {360000, u"1 時間  0 分"},
      {360001, u"1 時間  1 分"},
      {360000 + 9 * 6000, u"1 時間  9 分"},
      {360000 + 10 * 6000, u"1 時間 10 分"},
      {25 * 360000 + 59 * 6000, u"25 時間 59 分"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hundredths);
    EXPECT_EQ(core::filedialog::FormatEditingTime(c.hundredths), Ansi(c.shown));
  }
}

TEST(FileDialogInfoPanes, DocumentTimesArePaddedToTheirFieldWidths) {
  EXPECT_EQ(core::filedialog::FormatDocumentTime({2024, 3, 5, 7, 8, 9}), "2024/03/05 07:08:09");
  EXPECT_EQ(core::filedialog::FormatDocumentTime({987, 12, 31, 23, 59, 0}), "0987/12/31 23:59:00");
}

}  // namespace
