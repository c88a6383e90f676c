// The application library's table of the server toolbars: prepared when
// the host asks for its toolbars, removed when it takes them down.
//
// The library builds its toolbars from its toolbar files, which do not
// exist here; the table records that it was prepared and with which
// values, and removing it leaves no table.
#pragma once

#include <cstdint>

namespace core {

// The flag that removes the toolbars without saving their layout first.
inline constexpr int32_t kRemoveWithoutSaving = 1;

// Prepares the toolbar table (the host's toolbars are created with (1, 0)).
void RestoreToolbars(int32_t flag, int32_t value);
bool HasToolbarTable();

// 0 at once while no toolbar table exists. Otherwise the toolbar layout
// is saved first unless flag is kRemoveWithoutSaving, then the server
// toolbars and the table are removed; answers 0.
int32_t RemoveServerToolbars(int32_t flag);

}  // namespace core
