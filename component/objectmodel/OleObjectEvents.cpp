// Events of the item's running object, passed on to macros through the
// document's Delegate event.
#include <new>
#include <string>

#include "shell/DravDoc.h"
#include "shell/OleItemActivation.h"
#include "objectmodel/OleObject.h"
#include "bwaprun/StringCollection.h"

namespace {

// The collection's reference, let go also when a macro's error passes on.
struct HeldCollection {
  IDispatch* collection;
  ~HeldCollection() {
    if (collection) collection->Release();
  }
};

}  // namespace

void COLEObject::FireEvent(const char16_t* name, const DISPPARAMS& params) {
  CDravDoc* document = GetDocument();
  if (!document) return;
  const HeldCollection arguments{AprCreateStringCollection()};
  if (!arguments.collection) throw std::bad_alloc();
  // The argument array holds the last declared argument first; macros get
  // them in declaration order.
  for (UINT i = params.cArgs; i-- > 0;) {
    if (!AprCollectionAddValue(arguments.collection, &params.rgvarg[i])) throw std::bad_alloc();
  }
  VARIANT argv;
  VariantInit(&argv);
  argv.vt = VT_DISPATCH;
  argv.pdispVal = arguments.collection;
  const std::u16string eventName(name ? name : u"");
  document->FireDelegate(OleObjectDispatch(this), eventName.c_str(),
                         static_cast<LONG>(params.cArgs), argv);
}
