/*
 * Runs the add-arrow dialog on the arrow style chosen by the type, and writes the insertion way
 * back to that same style only after IDOK.
 */
#include "ArrowAddDialog.h"

#include "../app/DialogManager.h"
#include "../proxies/AttributeProxies.h"

namespace core {

int RunArrowAddSettings(int32_t type) {
  const CArrowStyleProxy style(type == 0 ? kChangeAttributeSet : kCurrentAttributeSet);
  CArrowAddDialog dialog(type);
  dialog.m_insertWay = style.GetArrowInsWay();
  const int result = RunDialogById(kArrowAddDialogId, &dialog, nullptr);
  if (result == IDOK) style.SetArrowInsWay(dialog.m_insertWay);
  return result;
}

}  // namespace core
