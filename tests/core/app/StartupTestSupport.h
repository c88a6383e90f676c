// The world around the application's start as the core's start-up tests
// make it: a recording root object that offers the run time's
// registration and a command line, the command server's library callable
// by name, a document access object that keeps a copy of every block it
// is handed, and the global objects each test adds.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreAppTestSupport.h"
#include "DocumentAccess.h"
#include "DravCom.h"
#include "FakeScriptObject.h"
#include "ScriptCalls.h"
#include "StartContext.h"
#include "bwpre/HostRegistration.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentAccess.h"
#include "shared/SettingsBlocks.h"
#include "win/PointerHandles.h"

namespace coretest {

// The sizes of the blocks by code (the pointer-answering codes 8 and 9
// and the binary value of 10 are kept as they come).
inline size_t BlockSizeOf(LONG code) {
  namespace b = shared::settings;
  switch (code) {
    case 8:
      return b::TextFrameStyleBlock::kSize;
    case 9:
      return b::CoreKeptBlock::kSize;
    case 11:
      return b::FirstPaneDefaultsBlock::kSize;
    case 12:
      return b::InputLineBlock::kSize;
    case 13:
      return b::InteriorBlock::kSize;
    case 14:
      return b::DotAppearanceBlock::kSize;
    case 15:
      return b::PatternBlock::kSize;
    case 16:
      return b::GradationBlock::kSize;
    case 17:
      return b::UserPatternBlock::kSize;
    case 18:
      return b::ArrowStyleBlock::kSize;
    case 19:
      return b::InputSetupBlock::kSize;
    case 20:
      return b::EditSetupBlock::kSize;
    case 21:
      return b::SelectionBlock::kSize;
    case 23:
      return b::CoordinateWindowBlock::kSize;
    case 24:
      return b::PageRegistrationBlock::kSize;
    case 25:
      return b::MiscEditBlock::kSize;
    case 26:
      return b::MeasureLineBlock::kSize;
    case 27:
      return b::SlideTemplateBlock::kSize;
    case 28:
      return b::WorkSpaceLengthsBlock::kSize;
    case 29:
      return b::SecondPaneDefaultsBlock::kSize;
    case 30:
      return b::CoordinateDefaultsBlock::kSize;
    default:
      return 0;
  }
}

// The component's document access object as the start-up meets it: every
// set is kept with a copy of its block as it was during the call (code 1:
// the object; code 10: the bytes of the binary value); gets are listed and
// answer nothing.
class CopyingDocumentAccess : public IDocumentAccess {
 public:
  // The command line's shown state, a 32-bit value lent for the call.
  static constexpr LONG kShownLineCode = 31;
  struct Set {
    LONG code;
    void* in;
    std::vector<uint8_t> bytes;
  };

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetByCode(LONG code, void*) override {
    gets.push_back(code);
    return 0;
  }
  HRESULT SetByCode(LONG code, void* in) override {
    Set set{code, in, {}};
    if (code == 10 && in) {
      const auto* value = static_cast<const SprValue*>(in);
      const auto* data = static_cast<const uint8_t*>(value->payload.binary.data);
      set.bytes.assign(data, data + value->payload.binary.length);
    } else if (code == kShownLineCode && in) {
      const auto* data = static_cast<const uint8_t*>(in);
      set.bytes.assign(data, data + sizeof(LONG));
    } else if (const size_t size = BlockSizeOf(code); size && in) {
      const auto* data = static_cast<const uint8_t*>(in);
      set.bytes.assign(data, data + size);
    }
    sets.push_back(std::move(set));
    return 0;
  }
  HRESULT ExecuteByCode(LONG, void*, void*) override { return 1; }
  // The image's name crosses as a pointer handle to its UTF-16 text.
  HRESULT ReplaceWithImage(LONG name, LONG option) override {
    const auto* text = static_cast<const char16_t*>(BwPointerFromHandle(static_cast<DWORD>(name)));
    images.emplace_back(text ? text : u"(no text)", option);
    return 0;
  }
  HRESULT ReplaceWithReference(LONG, LONG) override { return 0; }
  HRESULT ReplaceWithText(void*) override { return 0; }
  HRESULT ReplaceWithFigure(LONG, LONG kind) override {
    figures.push_back(kind);
    return 0;
  }
  HRESULT ReplaceWithPart(LONG, LONG) override { return 0; }

  std::vector<LONG> Codes() const {
    std::vector<LONG> codes;
    for (const Set& set : sets) codes.push_back(set.code);
    return codes;
  }
  const Set* Find(LONG code) const {
    for (const Set& set : sets) {
      if (set.code == code) return &set;
    }
    return nullptr;
  }

  std::vector<Set> sets;
  std::vector<LONG> gets;
  std::vector<std::pair<std::u16string, LONG>> images;
  std::vector<LONG> figures;
};

// A start with the command server made, its library callable by name and
// a recording root object.
class StartupTest : public CoreTest {
 private:
  // Declared first, so that they go after the root object that may refer
  // to them.
  CDravCom* server_ = nullptr;
  std::vector<std::unique_ptr<FakeScriptObject>> objects_;
  std::vector<std::unique_ptr<RegisteredGlobal>> globals_;

 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server_ = static_cast<CDravCom*>(RUNTIME_CLASS(CDravCom)->CreateObject());
    ASSERT_NE(server_, nullptr);
    SprRegisterLibrary(&server_->m_xScript);
    root.otherInterface = [this](REFIID iid) -> IUnknown* {
      return offerRegistration && iid == IID_ISprHostRegistration ? SprHostRegistration() : nullptr;
    };
    SetCommandLine(u"");
    SprSetGlobalObject(&root);
    core::DocumentAccessReference() = &access;
  }
  void TearDown() override {
    // The application's unload ends the registration before the command
    // server goes.
    core::EndPrintTargetRegistration();
    core::DocumentAccessReference() = nullptr;
    // The objects may refer to each other: every reference goes before any
    // object does.
    root.ReleaseValues();
    for (auto& object : objects_) object->ReleaseValues();
    globals_.clear();
    SprSetGlobalObject(nullptr);
    SprRevokeLibrary(&server_->m_xScript);
    server_->ExternalRelease();
    CoreTest::TearDown();
  }

  void SetCommandLine(const char16_t* line) { root.Property(u"CommandLine", TextValue(line)); }
  // The root's "SystemMacros": a record with one macro of that name.
  void SetSystemMacro(const char16_t* name) {
    shared::ScriptValue macros;
    macros.InitRecord();
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(name));
    shared::ScriptValue value = LongValue(1);
    shared::AssignRuntimeSlot(macros, key, value);
    root.Property(u"SystemMacros", macros);
  }

  // A global object of the run time for the test.
  FakeScriptObject& Global(const char16_t* name) {
    auto object = std::make_unique<FakeScriptObject>();
    FakeScriptObject& made = *object;
    objects_.push_back(std::move(object));
    globals_.push_back(std::make_unique<RegisteredGlobal>(name, &made));
    return made;
  }
  // An object of the run time that is not global (a document's control).
  FakeScriptObject& Object() {
    objects_.push_back(std::make_unique<FakeScriptObject>());
    return *objects_.back();
  }

  // Runs a native by name; the run-time error's code (its result code
  // above 0xFFFF, else its number), 0 when none.
  int32_t Run(const char16_t* name, std::vector<shared::ScriptArg> args,
              shared::ScriptValue* result = nullptr) {
    std::vector<const shared::ScriptArg*> list;
    for (const shared::ScriptArg& arg : args) list.push_back(&arg);
    try {
      core::RunNamedFunctionUnguarded(name, result, static_cast<uint32_t>(list.size()),
                                      list.data());
    } catch (const CSprException&) {
      const int32_t code = core::GetLastScriptErrorCode();
      SprClearErrorState();
      return code;
    }
    return 0;
  }

  FakeScriptObject root;
  bool offerRegistration = true;
  CopyingDocumentAccess access;
};

// The values of a call's arguments as integers (the empty value as the
// marker kMissing).
inline constexpr int32_t kMissing = INT32_MIN;
inline std::vector<int32_t> IntegersOf(const FakeCall& call, size_t from = 0) {
  std::vector<int32_t> values;
  for (size_t i = from; i < call.args.size(); ++i) {
    const shared::ScriptValue& v = call.args[i];
    values.push_back(v.IsMissing() ? kMissing : v.ToLong());
  }
  return values;
}

}  // namespace coretest
