// The holder of the sinks an object's containers advise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "com/AdviseSink.h"
#include "com/SimpleUnknown.h"

namespace {

// Notes each notification by a letter; may run an action on its first.
class NotingSink : public com::SimpleUnknown<IAdviseSink, IID_IAdviseSink> {
 public:
  explicit NotingSink(std::string& log) : log_(log) {}
  std::function<void()> onFirst;
  void OnDataChange(FORMATETC*, STGMEDIUM*) override { Note('d'); }
  void OnViewChange(DWORD, LONG) override { Note('v'); }
  void OnRename(IMoniker*) override { Note('r'); }
  void OnSave() override { Note('s'); }
  void OnClose() override { Note('c'); }

 private:
  void Note(char letter) {
    log_ += letter;
    if (onFirst) std::exchange(onFirst, nullptr)();
  }
  std::string& log_;
};

TEST(OleAdviseHolder, SinksHearEachNotificationUntilUnadvised) {
  std::string first;
  std::string second;
  auto* a = new NotingSink(first);
  auto* b = new NotingSink(second);
  com::OleAdviseHolder holder;
  DWORD ca = 0;
  DWORD cb = 0;
  ASSERT_EQ(holder.Advise(a, &ca), S_OK);
  ASSERT_EQ(holder.Advise(b, &cb), S_OK);
  EXPECT_NE(ca, cb);
  holder.SendOnSave();
  holder.SendOnViewChange(1);
  EXPECT_EQ(holder.Unadvise(ca), S_OK);
  EXPECT_EQ(holder.Unadvise(ca), OLE_E_NOCONNECTION);
  holder.SendOnClose();
  EXPECT_EQ(first, "sv");
  EXPECT_EQ(second, "svc");
  a->Release();
  b->Release();
}

// A sink that takes the other one off while it is being told: the other
// one hears nothing more, and nothing freed is called.
TEST(OleAdviseHolder, ASinkUnadvisedDuringANotificationIsNotCalled) {
  std::string first;
  std::string second;
  auto* a = new NotingSink(first);
  auto* b = new NotingSink(second);
  com::OleAdviseHolder holder;
  DWORD ca = 0;
  DWORD cb = 0;
  holder.Advise(a, &ca);
  holder.Advise(b, &cb);
  a->onFirst = [&] { holder.Unadvise(cb); };
  b->Release();
  holder.SendOnClose();
  EXPECT_EQ(first, "c");
  EXPECT_EQ(second, "");
  EXPECT_EQ(holder.GetCount(), 1u);
  a->Release();
}

}  // namespace
