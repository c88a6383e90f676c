// The four outside controls of the outside-view templates (file view,
// directory view, drop-down path view, viewer): their recording stand-ins
// are registered for their class ids while the object lives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/framework/FileDialogControls.h"
#include "FileBaseDialog.h"
#include "FileDialogRun.h"
#include "com/Bstr.h"
#include "outside/RecordingControl.h"
#include "zidu/CmdTarget.h"

namespace filedialogtest {

struct OutsideViewStandIns {
  outside::RecordingControlClass fileView{CxbwFileViewCtrl::kClsid};
  outside::RecordingControlClass directoryView{CxbwDirectoryViewCtrl::kClsid};
  outside::RecordingControlClass pathView{CxbwDropDownPathViewCtrl::kClsid};
  outside::RecordingControlClass viewer{CxbwViewerCtrl::kClsid};
};

// A dialog of the outside-view layout, its saved layout left alone,
// starting in the folder when one is given.
inline void PrepareOutsideDialog(CBxFileBaseDialog& dialog, uint32_t flags = 0) {
  dialog.flags |= flags | FileDialogFlags::NoSavedLayout;
}
inline void PrepareOutsideDialog(CBxFileBaseDialog& dialog, const TempFolder& folder,
                                 uint32_t flags = 0) {
  PrepareOutsideDialog(dialog, flags);
  dialog.initialFolder = folder.Windows();
}

// The texts put into property id of the control, oldest first.
inline std::vector<std::u16string> PutTexts(const outside::RecordingControl* control, DISPID id) {
  std::vector<std::u16string> texts;
  if (!control) return texts;
  for (const outside::RecordedControlCall& call : control->Calls()) {
    if (call.id != id || !(call.flags & DISPATCH_PROPERTYPUT) || call.args.empty()) continue;
    if (call.args.back().value.vt == VT_BSTR) {
      texts.emplace_back(com::BstrView(call.args.back().value.bstrVal));
    }
  }
  return texts;
}

inline std::vector<int32_t> PutNumbers(const outside::RecordingControl* control, DISPID id) {
  std::vector<int32_t> numbers;
  if (!control) return numbers;
  for (const outside::RecordedControlCall& call : control->Calls()) {
    if (call.id != id || !(call.flags & DISPATCH_PROPERTYPUT) || call.args.empty()) continue;
    if (call.args.back().value.vt == VT_I4) numbers.push_back(call.args.back().value.lVal);
  }
  return numbers;
}

inline size_t MethodCalls(const outside::RecordingControl* control, DISPID id) {
  size_t count = 0;
  for (const outside::RecordedControlCall& call : control->Calls()) {
    count += call.id == id && (call.flags & DISPATCH_METHOD);
  }
  return count;
}

inline void SetText(outside::RecordingControl* control, DISPID id, const char16_t* text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  control->SetProperty(id, value);
  VariantClear(&value);
}

inline void SetNumber(outside::RecordingControl* control, DISPID id, VARTYPE type, int32_t number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  if (type == VT_I2) {
    value.iVal = static_cast<SHORT>(number);
  } else {
    value.lVal = number;
  }
  control->SetProperty(id, value);
}

// An object property of the control: a recording object of its own.
inline outside::RecordingControl* SetObject(outside::RecordingControl* control, DISPID id) {
  auto* object = new outside::RecordingControl;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  control->SetProperty(id, value);
  object->Release();  // the property keeps it
  return object;
}

// An event of the file view (no arguments, or x and y) as its site routes
// it to the dialog.
inline void FireEvent(CCmdTarget& dialog, UINT control, DISPID event, std::vector<LONG> args = {}) {
  std::vector<VARIANT> values(args.size());  // last first
  for (size_t i = 0; i < args.size(); ++i) {
    VariantInit(&values[i]);
    values[i].vt = VT_I4;
    values[i].lVal = args[args.size() - 1 - i];
  }
  DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr,
                    static_cast<UINT>(values.size()), 0};
  AFX_EVENT fired;
  fired.m_dispid = event;
  fired.m_pDispParams = &params;
  EXPECT_TRUE(dialog.OnCmdMsg(control, CN_EVENT, &fired, nullptr));
}

inline void FireFileViewEvent(CCmdTarget& dialog, DISPID event, std::vector<LONG> args = {}) {
  FireEvent(dialog, CBxFileBaseDialog::kFileViewId, event, std::move(args));
}

// An event with arguments of any type, in the caller's order (the caller
// owns them); whether the dialog handled it.
inline BOOL FireEventWith(CCmdTarget& dialog, UINT control, DISPID event,
                          std::vector<VARIANT> args) {
  std::vector<VARIANT> values(args.rbegin(), args.rend());  // last first
  DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr,
                    static_cast<UINT>(values.size()), 0};
  AFX_EVENT fired;
  fired.m_dispid = event;
  fired.m_pDispParams = &params;
  return dialog.OnCmdMsg(control, CN_EVENT, &fired, nullptr);
}

}  // namespace filedialogtest
