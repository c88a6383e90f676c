// Binding contexts and the questions a paste asks of a data object.
#include <gtest/gtest.h>

#include <string>

#include "DataObjectTestSupport.h"
#include "com/BindCtx.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
#include "com/OleClipboard.h"
#include "com/SimpleUnknown.h"
#include "win/Clipboard.h"

namespace {

// The test keeps the one reference that new gives. A count of 1 therefore means that nobody else
// holds the object, and 2 means that the context does.
class Counted final : public com::SimpleUnknown<IUnknown> {
 public:
  // Release answers the number of references left, so adding one and giving it back reads the
  // count without changing it. The caller must hold a reference of its own, or this Release would
  // be the last.
  ULONG Count() {
    AddRef();
    return Release();
  }
};

TEST(BindCtx, HoldsBoundObjectsAndParametersUntilLetGo) {
  EXPECT_EQ(CreateBindCtx(1, nullptr), E_INVALIDARG);
  IBindCtx* context = nullptr;
  EXPECT_EQ(CreateBindCtx(1, &context), E_INVALIDARG);
  EXPECT_EQ(context, nullptr);
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  auto* bound = new Counted;
  auto* param = new Counted;
  EXPECT_EQ(context->RegisterObjectBound(bound), S_OK);
  EXPECT_EQ(bound->Count(), 2u);
  EXPECT_EQ(context->ReleaseBoundObjects(), S_OK);
  EXPECT_EQ(bound->Count(), 1u);
  // ReleaseBoundObjects has emptied the list of bound objects, so there is nothing left to revoke.
  EXPECT_EQ(context->RevokeObjectBound(bound), MK_E_NOTBOUND);
  // Bound a second time so that the context's final Release has a bound object to drop as well as
  // a parameter.
  context->RegisterObjectBound(bound);

  std::u16string key = u"Where";
  EXPECT_EQ(context->RegisterObjectParam(key.data(), param), S_OK);
  IUnknown* found = nullptr;
  EXPECT_EQ(context->GetObjectParam(key.data(), &found), S_OK);
  EXPECT_EQ(found, param);
  // GetObjectParam hands out a counted reference. Without this Release the last count of param
  // would be 2.
  found->Release();
  std::u16string other = u"Elsewhere";
  // found still holds the pointer of the earlier lookup, so the null check below shows that a
  // failed lookup clears it.
  EXPECT_EQ(context->GetObjectParam(other.data(), &found), E_FAIL);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(context->RevokeObjectParam(other.data()), S_FALSE);

  // The caller states the structure's size in the first field before either call.
  BIND_OPTS options{sizeof(BIND_OPTS), 0, 0, 0};
  EXPECT_EQ(context->GetBindOptions(&options), S_OK);
  EXPECT_EQ(options.grfMode, 2u);
  options.grfFlags = 1;
  EXPECT_EQ(context->SetBindOptions(&options), S_OK);
  // A stated size of 4 is less than the whole structure. The refused call must leave the options
  // alone, so grfFlags still reads 1 afterwards.
  BIND_OPTS small{4, 0, 0, 0};
  EXPECT_EQ(context->SetBindOptions(&small), E_INVALIDARG);
  BIND_OPTS again{sizeof(BIND_OPTS), 0, 0, 0};
  context->GetBindOptions(&again);
  EXPECT_EQ(again.grfFlags, 1u);

  EXPECT_EQ(context->Release(), 0u);  // lets go of what it held
  EXPECT_EQ(bound->Count(), 1u);
  EXPECT_EQ(param->Count(), 1u);
  bound->Release();
  param->Release();
}

TEST(BindCtx, AMonikersDisplayNameThroughANewContext) {
  IMoniker* moniker = nullptr;
  ASSERT_EQ(CreateFileMoniker(u"C:\\doc\\a.drw", &moniker), S_OK);
  IBindCtx* context = nullptr;
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  LPOLESTR name = nullptr;
  ASSERT_EQ(moniker->GetDisplayName(context, nullptr, &name), S_OK);
  EXPECT_EQ(std::u16string(name), u"C:\\doc\\a.drw");
  // The name is allocated for the caller, who frees it with the task allocator.
  CoTaskMemFree(name);
  context->Release();
  moniker->Release();
}

TEST(OleQueries, WhatCanBeMadeFromADataObject) {
  const auto format = [](const char* name) {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(name));
  };
  struct Case {
    const char* what;
    std::vector<std::pair<CLIPFORMAT, DWORD>> offers;
    HRESULT create;
    HRESULT link;
  };
  // For create, OLE_S_STATIC means that only a picture can be made. In the last case the DIB is
  // offered first and the answer is still S_OK, so an embeddable format outranks a picture
  // whatever the order.
  const Case cases[] = {
      {"an embedded object", {{format("Embed Source"), TYMED_ISTORAGE}}, S_OK, S_FALSE},
      {"an OLE 1 object", {{format("Embedded Object"), TYMED_ISTORAGE}}, S_OK, S_FALSE},
      {"a file name", {{format("FileName"), TYMED_HGLOBAL}}, S_OK, S_OK},
      {"a link source", {{format("Link Source"), TYMED_ISTREAM}}, S_FALSE, S_OK},
      {"a picture", {{CF_METAFILEPICT, TYMED_MFPICT}}, OLE_S_STATIC, S_FALSE},
      {"a DIB", {{CF_DIB, TYMED_HGLOBAL}}, OLE_S_STATIC, S_FALSE},
      {"text", {{CF_TEXT, TYMED_HGLOBAL}}, S_FALSE, S_FALSE},
      {"both",
       {{CF_DIB, TYMED_HGLOBAL},
        {format("Embed Source"), TYMED_ISTORAGE},
        {format("Link Source"), TYMED_ISTREAM}},
       S_OK,
       S_OK},
  };
  for (const Case& c : cases) {
    comtest::TestDataObject data;
    for (const auto& [f, tymed] : c.offers) data.Offer(f, tymed, "x");
    EXPECT_EQ(OleQueryCreateFromData(&data), c.create) << c.what;
    EXPECT_EQ(OleQueryLinkFromData(&data), c.link) << c.what;
    // The data object lives on the stack, so neither query may keep a reference past its return.
    EXPECT_EQ(data.References(), 1u) << c.what;
  }
  EXPECT_EQ(OleQueryCreateFromData(nullptr), S_FALSE);
  EXPECT_EQ(OleQueryLinkFromData(nullptr), S_FALSE);
}

}  // namespace
