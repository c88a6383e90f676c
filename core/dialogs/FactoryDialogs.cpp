#include "FactoryDialogs.h"

#include <algorithm>
#include <map>

namespace core {

namespace {

constexpr uint32_t kFactoryDialogIds[] = {109, 117, 122, 172, 209, 219, 224, 226,
                                          227, 297, 350, 354, 355, 360, 369};

std::map<uint32_t, int>& AliveDialogObjects() {
  static std::map<uint32_t, int> alive;
  return alive;
}

}  // namespace

CFactoryDialog::CFactoryDialog(uint32_t id)
    : CBxDialog(id), id_(id), aliveAtCreation_(AliveDialogObjects()[id]++) {}

CFactoryDialog::~CFactoryDialog() { --AliveDialogObjects()[id_]; }

int CFactoryDialog::ObjectsAlive(uint32_t id) {
  auto it = AliveDialogObjects().find(id);
  return it == AliveDialogObjects().end() ? 0 : it->second;
}

bool IsFactoryDialogId(uint32_t id) {
  return std::find(std::begin(kFactoryDialogIds), std::end(kFactoryDialogIds), id) !=
         std::end(kFactoryDialogIds);
}

std::unique_ptr<CBxDialog> MakeFactoryDialog(uint32_t id) {
  if (id == kAttributePaletteId) return std::make_unique<CAttributePalette>();
  if (id == kScrollPaletteId) return std::make_unique<CScrollPalette>();
  if (IsFactoryDialogId(id)) return std::make_unique<CFactoryDialog>(id);
  return nullptr;
}

}  // namespace core
