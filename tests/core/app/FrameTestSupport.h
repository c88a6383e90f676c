// The world around the core's frame as its tests make it: the command
// server's library callable by name (StartupTest), a status bar whose
// "Controls" hold recording elements, component events sent through
// DRAV_ONDOCUMENTSDELEGATE with a recording argument array, and the
// frame's process-wide state put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DialogManager.h"
#include "DocumentEvents.h"
#include "EditModeStatus.h"
#include "StartupTestSupport.h"
#include "StatusElements.h"
#include "com/EnumVariant.h"

namespace frametest {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using shared::ScriptArg;

inline void AnswerObject(SprValue* result, IScriptObject* object) {
  shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), object);
}

inline void AnswerLong(SprValue* result, int32_t value) {
  static_cast<shared::ScriptValue*>(result)->SetLong(value);
}

// An element of the status line: what was put on it, in order.
struct StatusElementProperties {
  static constexpr const char16_t* kNames[] = {
      u"Visible",      u"Caption", u"BorderStyle", u"Link",      u"LinkSpace",
      u"VariableSize", u"Ambient", u"ForeColor",   u"BackColor", u"KindNumber"};
};

// The enumerator of a collection of fakes (handed out as VT_UNKNOWN).
class FakeEnumerator final : public IEnumVARIANT {
 public:
  explicit FakeEnumerator(std::vector<IScriptObject*> items) : items_(std::move(items)) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    ULONG n = 0;
    for (; n < count && next_ < items_.size(); ++n, ++next_) {
      items_[next_]->AddRef();
      values[n].vt = VT_UNKNOWN;
      values[n].punkVal = items_[next_];
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

  ULONG refs = 1;

 private:
  std::vector<IScriptObject*> items_;
  size_t next_ = 0;
};

// Values the fakes answer with, released when the test ends.
struct HeldValues {
  explicit HeldValues(std::vector<shared::ScriptValue> v) : values(std::move(v)) {}
  ~HeldValues() {
    for (shared::ScriptValue& value : values) value.Clear();
  }
  std::vector<shared::ScriptValue> values;
};

class FrameTest : public coretest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    core::ClearLastEditMode();
  }
  void TearDown() override {
    // Event arguments may hold objects of the test: they let go first.
    for (auto& held : heldValues) {
      for (shared::ScriptValue& value : held->values) {
        value.Clear();
        value.SetEmpty();
      }
    }
    core::DestroyAllDialogs();
    core::DestroyFactoryDialogs();
    core::HiddenDialogIds().fill(core::kHiddenDialogListEnd);
    core::ClearLastEditMode();
    core::ClearHostNames();
    core::SetFunctionKeyHandler(nullptr);
    StartupTest::TearDown();
    // Without a status bar every element call is a no-op: only the counts
    // are reset.
    core::ShowStatusElements(core::kLastWindowClosedElements, true);
    core::StatusLineCleanup();
  }

  // The run time's "StatusBar" whose "Controls" answer "Item"(name) with
  // the elements below and make new ones through "InsertAfter".
  FakeScriptObject& MakeStatusBar(std::vector<std::u16string> existing) {
    statusBar = &Global(u"StatusBar");
    statusBar->Property(u"Caption", TextValue(u""));
    statusBar->On(u"SetUseFunctionKey", [](const auto&, SprValue*) {});
    controls = &Object();
    statusBar->ObjectProperty(u"Controls", controls);
    controls->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      auto it = elements.find(TextOf(*args.at(0)));
      if (it != elements.end()) AnswerObject(result, it->second);
    });
    controls->On(u"InsertAfter",
                 [this](const std::vector<const SprValue*>& args, SprValue* result) {
                   const std::u16string name = TextOf(*args.at(0));
                   inserted.push_back({name, TextOf(*args.at(1))});
                   AnswerObject(result, &Element(name));
                 });
    for (const std::u16string& name : existing) Element(name);
    return *statusBar;
  }
  FakeScriptObject& Element(const std::u16string& name) {
    auto it = elements.find(name);
    if (it != elements.end()) return *it->second;
    FakeScriptObject& element = Object();
    for (const char16_t* property : StatusElementProperties::kNames) {
      element.Property(property, shared::ScriptValue());
    }
    elements[name] = &element;
    return element;
  }
  bool Visible(const std::u16string& name) {
    return elements.at(name)->Get(u"Visible").ToBoolean();
  }
  std::u16string Caption(const std::u16string& name) {
    const shared::ScriptValue& caption = elements.at(name)->Get(u"Caption");
    return caption.IsMissing() ? u"" : TextOf(caption);
  }

  // An argument array of a component event: element i (from 1) is
  // values[i - 1], a missing element the empty value; every read is kept.
  FakeScriptObject& EventArguments(std::vector<shared::ScriptValue> values) {
    FakeScriptObject& array = Object();
    auto held = std::make_shared<HeldValues>(std::move(values));
    heldValues.push_back(held);
    array.On(u"_Default", [held](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t i = SprToInteger(args.at(0));
      if (i < 1 || static_cast<size_t>(i) > held->values.size()) return;
      static_cast<shared::ScriptValue*>(result)->Copy(held->values[static_cast<size_t>(i - 1)]);
    });
    return array;
  }
  // The indices read from an argument array, in order.
  static std::vector<int32_t> ReadsOf(const FakeScriptObject& array) {
    std::vector<int32_t> reads;
    for (const coretest::FakeCall* call : array.CallsOf(u"_Default")) {
      reads.push_back(call->args.at(0).ToLong());
    }
    return reads;
  }

  // Sends an event as the host does; answers what the native answered.
  shared::OwnedScriptValue& Dispatch(IScriptObject* document, const char16_t* name, int32_t count,
                                     IScriptObject* arguments) {
    dispatchResult.Clear();
    dispatchResult.SetEmpty();
    EXPECT_EQ(Run(u"DRAV_ONDOCUMENTSDELEGATE",
                  {ScriptArg::InitObject(document), ScriptArg::InitWideString(name),
                   ScriptArg::InitLong(count), ScriptArg::InitObject(arguments)},
                  &dispatchResult),
              0);
    return dispatchResult;
  }

  // An application window of that size as the root's "hWnd" (the test
  // destroys it).
  HWND ShowApplicationWindow(int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwFrameTestMain";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"BwFrameTestMain", u"", WS_POPUP, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
    root.Property(u"hWnd", LongValue(static_cast<int32_t>(BwHandleValue(main))));
    return main;
  }

  // A document open in the run time: "Documents" counts it and the run
  // time's "Document" is it.
  FakeScriptObject& OpenDocument() {
    FakeScriptObject& documents = Global(u"Documents");
    FakeScriptObject& document = Global(u"Document");
    documents.Property(u"Count", LongValue(1));
    documents.On(u"Item",
                 [&document](const auto&, SprValue* result) { AnswerObject(result, &document); });
    return document;
  }

  // The run time's "ToolBars": "CommandElements"(command) answers a
  // collection of one element per command asked for in the test.
  FakeScriptObject& ToolboxElement(int32_t command) {
    if (!toolBars) {
      toolBars = &Global(u"ToolBars");
      toolBars->On(u"CommandElements",
                   [this](const std::vector<const SprValue*>& args, SprValue* result) {
                     auto it = commandCollections.find(SprToInteger(args.at(0)));
                     if (it != commandCollections.end()) AnswerObject(result, it->second);
                   });
    }
    FakeScriptObject& element = Object();
    for (const char16_t* name : {u"Text", u"Value", u"CaretPosition"}) {
      element.Property(name, shared::ScriptValue());
    }
    FakeScriptObject& collection = Object();
    auto enumerator = std::make_shared<FakeEnumerator>(std::vector<IScriptObject*>{&element});
    enumerators.push_back(enumerator);
    collection.On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
      enumerator->Reset();
      enumerator->AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
    });
    commandCollections[command] = &collection;
    return element;
  }

  FakeScriptObject* toolBars = nullptr;
  std::map<int32_t, FakeScriptObject*> commandCollections;
  std::vector<std::shared_ptr<FakeEnumerator>> enumerators;
  FakeScriptObject* statusBar = nullptr;
  FakeScriptObject* controls = nullptr;
  std::map<std::u16string, FakeScriptObject*> elements;
  std::vector<std::pair<std::u16string, std::u16string>> inserted;
  std::vector<std::shared_ptr<HeldValues>> heldValues;
  shared::OwnedScriptValue dispatchResult;
};

}  // namespace frametest
