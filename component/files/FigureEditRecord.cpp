#include "FigureEditRecord.h"

#include <algorithm>

#include "win/Text.h"

namespace {

constexpr char16_t kDefaultClientName[] = u"Hollen文書１";

}  // namespace

FigureEditRecord NewFigureEditRecord() {
  FigureEditRecord record;
  const std::string name = win::WideToAnsi(kDefaultClientName).value_or(std::string());
  std::copy_n(name.begin(), std::min(name.size(), record.clientName.size() - 1),
              record.clientName.begin());
  return record;
}
