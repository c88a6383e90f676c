/*
 * Answers the value of a select, and of its combo box or text child, by asking the combo window
 * for the selected item's name. Children are told apart by the role the system's object gives
 * them, and the rest go to the base class.
 */
#include "StyleSelectAccessible.h"

#include <string>

#include "win/ListControls.h"

namespace {

constexpr LONG kRoleComboBox = 46;
constexpr LONG kRoleStaticText = 41;

}  // namespace

CBxStyleSelectAccessible::CBxStyleSelectAccessible(const CWnd* select)
    : CBxCountedAccessible([this] {
        LONG count = 0;
        if (IAccessible* standard = StandardObject()) standard->get_accChildCount(&count);
        return count;
      }),
      select_(select) {
  SetForwardChildren(true);
}

HRESULT CBxStyleSelectAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (!IsSelfChildId(child)) {
    VARIANT role;
    VariantInit(&role);
    IAccessible* standard = StandardObject();
    const bool named = standard && SUCCEEDED(standard->get_accRole(child, &role)) &&
                       role.vt == VT_I4 &&
                       (role.lVal == kRoleComboBox || role.lVal == kRoleStaticText);
    VariantClear(&role);
    if (!named) return CBxAccessible::get_accValue(child, value);
  }
  HWND hwnd = select_->GetSafeHwnd();
  std::u16string name;
  const auto selected = hwnd ? ::SendMessageW(hwnd, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (selected >= 0) {
    const auto length = ::SendMessageW(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length > 0) {
      // CB_GETLBTEXT also writes a terminating zero, so the buffer is one unit longer than the
      // length and is cut back afterwards. With no selection or an empty name the value is an
      // empty string, not a failure.
      name.assign(static_cast<size_t>(length) + 1, u'\0');
      ::SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(name.data()));
      name.resize(static_cast<size_t>(length));
    }
  }
  *value = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
  return *value ? S_OK : E_OUTOFMEMORY;
}
