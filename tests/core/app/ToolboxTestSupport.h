// Toolbox controls as the application library's toolbars hand them to the
// core: outside controls (the recording stand-in) reached by member name
// through the run time, bound to command numbers in the library's toolbar
// table; and a command table whose commands record that they ran.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "ModeToolboxes.h"
#include "ProcessStateGuard.h"
#include "ToolbarControls.h"
#include "bwpre/AutomationObject.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Input.h"

namespace toolboxtest {

// The members of a toolbox control and their dispatch ids.
enum ControlMember : DISPID {
  kName = 1,
  kTagNumber,
  kValue,
  kCurrentIconIndex,
  kGetFocusIndex,
  kText,
  kCancelPush,
  kTextString,
  kListIndex,
};

struct MemberName {
  ControlMember id;
  const char16_t* name;
};
inline constexpr MemberName kMemberNames[] = {{kName, u"Name"},
                                              {kTagNumber, u"TagNumber"},
                                              {kValue, u"Value"},
                                              {kCurrentIconIndex, u"CurrentIconIndex"},
                                              {kGetFocusIndex, u"GetFocusIndex"},
                                              {kText, u"Text"},
                                              {kCancelPush, u"CancelPush"},
                                              {kTextString, u"TextString"},
                                              {kListIndex, u"ListIndex"}};

inline VARIANT LongVariant(int32_t value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// A control with the given members (Name and CancelPush always).
class ToolboxControl {
 public:
  ToolboxControl(const char16_t* name, std::vector<ControlMember> members) {
    control_ = new outside::RecordingControl;
    members.push_back(kName);
    members.push_back(kCancelPush);
    for (ControlMember member : members) {
      for (const MemberName& known : kMemberNames) {
        if (known.id == member) control_->Name(known.name, known.id);
      }
    }
    SetText(kName, name);
    object_ = SprObjectFromDispatch(control_);
  }
  ~ToolboxControl() {
    object_->Release();
    control_->Release();
  }
  ToolboxControl(const ToolboxControl&) = delete;
  ToolboxControl& operator=(const ToolboxControl&) = delete;

  void SetLong(ControlMember id, int32_t value) {
    VARIANT v = LongVariant(value);
    control_->SetProperty(id, v);
  }
  void SetText(ControlMember id, const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    control_->SetProperty(id, v);
    VariantClear(&v);
  }
  void Answer(ControlMember id, int32_t value) { control_->SetAnswer(id, LongVariant(value)); }
  // The value put on the member as a long; nullopt when none was.
  std::optional<int32_t> Put(ControlMember id) const {
    const VARIANT* v = control_->Property(id);
    if (!v) return std::nullopt;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, v, 0, VT_I4))) return std::nullopt;
    return converted.lVal;
  }
  IScriptObject* Object() const { return object_; }
  outside::RecordingControl& Recording() { return *control_; }

 private:
  outside::RecordingControl* control_;
  IScriptObject* object_;
};

inline std::vector<uint32_t>& RanCommands() {
  static std::vector<uint32_t> ran;
  return ran;
}
inline int RecordCommand(uint32_t command) {
  RanCommands().push_back(command);
  return shared::kCommandDone;
}

class ToolboxTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    RanCommands().clear();
    state_.Reset(BwResetInput).Reset(core::ResetModeToolboxes);
    state_.AtEnd(core::CommandLayerCleanup).AtEnd(core::ClearToolbarControls);
  }
  void TearDown() override {
    state_.Release();
    FrameTest::TearDown();
  }
  testsupport::ProcessStateGuard state_;

  // Commands that run and record themselves.
  void Commands(std::vector<uint32_t> numbers) {
    for (uint32_t number : numbers) entries_.push_back({number, &RecordCommand});
    core::AddStandInCommandHandlers(entries_);
  }
  // A control of the toolbar table bound to command.
  ToolboxControl& Control(int32_t command, const char16_t* className,
                          std::vector<ControlMember> members) {
    const std::u16string name = u"Item" + std::u16string(1, char16_t(u'A' + controls_.size()));
    core::AddToolbarControl({command, name, className});
    controls_.push_back(std::make_unique<ToolboxControl>(name.c_str(), std::move(members)));
    return *controls_.back();
  }
  // The status object answering GetGrayoutStatus: 0 (greyed) for the
  // commands given.
  void Greyed(std::vector<int32_t> commands) {
    frametest::FakeScriptObject& status = Global(u"DravStatus");
    status.On(u"GetGrayoutStatus", [commands](const auto& args, SprValue* result) {
      const int32_t command = SprToInteger(args.at(0));
      const bool greyed = std::find(commands.begin(), commands.end(), command) != commands.end();
      frametest::AnswerLong(result, greyed ? 0 : 1);
    });
  }
  // Sends a toolbox event as the library does.
  void Event(ToolboxControl& control, const char16_t* event,
             std::vector<shared::ScriptValue> args) {
    const int32_t count = static_cast<int32_t>(args.size());
    frametest::FakeScriptObject& array = EventArguments(std::move(args));
    ASSERT_EQ(Run(u"DRAV_TBXEVENT_TOOLBAR_DELEGATE",
                  {shared::ScriptArg::InitObject(control.Object()),
                   shared::ScriptArg::InitWideString(event), shared::ScriptArg::InitLong(count),
                   shared::ScriptArg::InitObject(&array)}),
              0);
  }

 private:
  std::vector<shared::CommandTableEntry> entries_;
  std::vector<std::unique_ptr<ToolboxControl>> controls_;
};

}  // namespace toolboxtest
