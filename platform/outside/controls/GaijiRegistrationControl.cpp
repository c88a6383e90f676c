/*
 * Implements a COM control that answers from, and changes, a registration table supplied by the
 * code that creates the class object. The factory hands the same table to each control it makes,
 * so all of them see one another's changes, while the prepared mode belongs to the single control.
 * A caller prepares a mode, registers or removes names by font and slot, and commits, which copies
 * the current registrations to the committed ones. The table must outlive the class object and the
 * controls made from it.
 */
#include "outside/GaijiRegistrationControl.h"

#include <vector>

#include "StandInDispatch.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "standin/ServerRegistration.h"

namespace outside {

namespace {

using standin::AnswerBool;
using standin::AnswerLong;
using standin::AnswerText;
using standin::LongOf;
using standin::TextOf;

// The name of a numbered entry (from 1); empty outside the list.
std::u16string Numbered(const std::vector<std::u16string>& names, LONG n) {
  // The lower bound is tested first because 0 would index before the start. With two names, 1 and
  // 2 find an entry, while 0, 3 and negative numbers give empty text.
  return n >= 1 && static_cast<size_t>(n) <= names.size() ? names[n - 1] : std::u16string();
}

// The control fires no events: its events interface stays without sinks.
inline constexpr IID IID_GaijiRegistrationEvents =
    com::MakeGuid("6C2F5D53-8B4E-4F22-A062-3E1B7C8D9F01");

class Control final : public standin::DispatchControl {
 public:
  explicit Control(GaijiRegistrationTable& table)
      : DispatchControl(IID_GaijiRegistrationEvents), table_(table) {}

  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    const std::vector<VARIANT*> args = ArgsOf(params);
    // Puts are refused before the call is logged, so the table's call list holds other invocations
    // alone, unknown ids included.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
    table_.calls.push_back(id);
    // An argument the caller left out reads as 0, so a prepare call without arguments selects mode
    // 0.
    auto arg = [&](size_t i) { return i < args.size() ? LongOf(*args[i]) : 0; };
    switch (id) {
      case kRegistrationFontCount:
        AnswerLong(result, static_cast<LONG>(table_.fonts.size()));
        return S_OK;
      case kRegistrationFaceCount:
        AnswerLong(result, static_cast<LONG>(table_.faces.size()));
        return S_OK;
      case kRegistrationPrepare:
        mode_ = arg(0);
        AnswerBool(result, mode_ == 0 || mode_ == 1);
        return S_OK;
      case kRegistrationFontName:
        AnswerText(result, Numbered(table_.fonts, arg(0)));
        return S_OK;
      case kRegistrationFaceName:
        AnswerText(result, Numbered(table_.faces, arg(0)));
        return S_OK;
      case kRegistrationEntry: {
        // Reading takes no notice of the mode or the font range; a pair without an entry answers
        // empty text.
        const auto found = table_.registered.find({arg(0), arg(1)});
        AnswerText(result, found == table_.registered.end() ? u"" : found->second);
        return S_OK;
      }
      case kRegistrationRegister: {
        const std::u16string name = args.empty() ? u"" : TextOf(*args[0]);
        // Arguments are name, font, slot. An empty name is refused, so clearing an entry takes the
        // remove member. Registering an occupied pair replaces its name.
        const bool done = !name.empty() && Changeable(arg(1), arg(2));
        if (done) table_.registered[{arg(1), arg(2)}] = name;
        AnswerBool(result, done);
        return S_OK;
      }
      case kRegistrationRemove: {
        // Here the arguments are font and slot. The answer says whether the change was permitted,
        // not whether an entry existed: removing an absent one also answers true.
        const bool done = Changeable(arg(0), arg(1));
        if (done) table_.registered.erase({arg(0), arg(1)});
        AnswerBool(result, done);
        return S_OK;
      }
      case kRegistrationCommit:
        // Copies the whole map, so removals take effect along with additions. Changes made later
        // stay out of the committed set until the next commit.
        table_.committed = table_.registered;
        AnswerBool(result, true);
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  ~Control() override = default;

  // A font of the table and a slot of the prepared mode.
  bool Changeable(LONG font, LONG slot) const {
    if (table_.refuseChanges || font < 1 || static_cast<size_t>(font) > table_.fonts.size()) {
      return false;
    }
    return mode_ == 0 ? slot == 0 : slot >= 1 && slot <= 3;
  }

  GaijiRegistrationTable& table_;
  LONG mode_ = -1;
};

}  // namespace

class GaijiRegistrationControlClass::Factory final
    : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit Factory(GaijiRegistrationTable& table) : table_(table) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object, [&] { return new Control(table_); });
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  GaijiRegistrationTable& table_;
};

GaijiRegistrationControlClass::GaijiRegistrationControlClass(GaijiRegistrationTable& table) {
  auto* factory = new Factory(table);
  CoRegisterClassObject(CLSID_GaijiRegistrationControl, factory, CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie_);
  factory->Release();
}

GaijiRegistrationControlClass::~GaijiRegistrationControlClass() { CoRevokeClassObject(cookie_); }

}  // namespace outside
