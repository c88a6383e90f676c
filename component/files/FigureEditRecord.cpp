/*
 * Moves the client name of a figure-edit record between UTF-16 and the ANSI bytes of its fixed
 * field.
 */
#include "files/FigureEditRecord.h"

#include <algorithm>

#include "win/Text.h"

namespace {

constexpr char16_t kDefaultClientName[] = u"Hollen文書１";

}  // namespace

FigureEditRecord NewFigureEditRecord() {
  FigureEditRecord record;
  const std::string name = win::WideToAnsi(kDefaultClientName).value_or(std::string());
  // The last byte stays zero, so a long name still ends in a NUL; a failed conversion leaves the
  // field empty.
  std::copy_n(name.begin(), std::min(name.size(), record.clientName.size() - 1),
              record.clientName.begin());
  return record;
}

std::u16string FigureEditClientName(const FigureEditRecord& record) {
  const auto end = std::find(record.clientName.begin(), record.clientName.end(), '\0');
  return win::AnsiToWide(std::string_view(record.clientName.data(),
                                          static_cast<size_t>(end - record.clientName.begin())))
      .value_or(std::u16string());
}
