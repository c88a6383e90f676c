// The accessors of run-time objects: their conversions, their errors and
// the members they reach.
#include <gtest/gtest.h>

#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "ObjectAccessors.h"
#include "bwpre/Errors.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;

// Answers the number of the script error that call raises, or 0 when it raises none. The error
// state is cleared so that one expected error does not reach the next check.
int32_t ErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

TEST(ObjectAccessors, GetsConvertToTheWantedType) {
  FakeScriptObject window;
  // 70000 fits a 32-bit get but exceeds the 16-bit limit of 32767, so the same member serves for
  // the overflow check below. The later -32768 is the lowest value that still fits.
  window.Property(u"Height", LongValue(70000));
  // Text and number are stored the wrong way round on purpose: the text "2" must be read as 2, and
  // the number 12 as the text "12".
  window.Property(u"WindowState", TextValue(u"2"));
  window.Property(u"xbwFullName", LongValue(12));
  EXPECT_EQ(core::GetHeight(&window), 70000);
  EXPECT_EQ(core::GetWindowState(&window), 2);
  shared::CScriptString name;
  core::GetXbwFullName(&window, name);
  EXPECT_EQ(name.View(), u"12");
  EXPECT_EQ(ErrorNumberOf([&] { core::GetShortMember(&window, u"Height"); }), SprErrOverflow);
  window.Property(u"Height", LongValue(-32768));
  EXPECT_EQ(core::GetShortMember(&window, u"Height"), -32768);
}

TEST(ObjectAccessors, AGetOnNoObjectRaisesObjectRequired) {
  // Gets and puts alike raise on a null object. A member missing from a real object is milder: the
  // get answers 0 and the method call FALSE, as the tests below show.
  EXPECT_EQ(ErrorNumberOf([] { core::GetTop(nullptr); }), SprErrObjectRequired);
  EXPECT_EQ(ErrorNumberOf([] { core::PutWindowState(nullptr, 1); }), SprErrObjectRequired);
}

TEST(ObjectAccessors, PutsAndMethodsReachTheMembers) {
  FakeScriptObject root;
  root.Property(u"WindowState", LongValue(0));
  root.On(u"Quit", [](const auto&, SprValue*) {});
  core::PutWindowState(&root, 2);
  EXPECT_EQ(root.Get(u"WindowState").ToLong(), 2);
  EXPECT_EQ(core::CallQuit(&root, 3), TRUE);
  ASSERT_EQ(root.CallsOf(u"Quit").size(), 1u);
  EXPECT_EQ(root.CallsOf(u"Quit")[0]->args.at(0).ToLong(), 3);
  FakeScriptObject other;
  // This object has no Quit, so the call reports FALSE and raises nothing.
  EXPECT_EQ(core::CallQuit(&other, 3), FALSE);
  EXPECT_EQ(core::GetTop(&other), 0);
}

TEST(ObjectAccessors, AVarArgsCallPassesItsListInOrderAndAnswersTheResult) {
  FakeScriptObject object;
  // Each argument is appended as a decimal digit, which makes the result depend on the order: 1,
  // 2, 3 gives 1, then 12, then 123, while a reversed list would give 321. The short among the
  // longs must arrive with its value intact.
  object.On(u"Sum", [](const std::vector<const SprValue*>& args, SprValue* result) {
    int32_t sum = 0;
    for (const SprValue* arg : args)
      sum = sum * 10 + static_cast<const shared::ScriptValue*>(arg)->ToLong();
    result->tag = kSprLongTag;
    result->payload.i32 = sum;
  });
  shared::OwnedScriptValue answer;
  EXPECT_EQ(
      core::CallMethodVarArgs(&object, u"Sum",
                              {shared::ScriptArg::InitLong(1), shared::ScriptArg::InitShort(2),
                               shared::ScriptArg::InitLong(3)},
                              &answer),
      TRUE);
  EXPECT_EQ(answer.ToLong(), 123);
  ASSERT_EQ(object.CallsOf(u"Sum").size(), 1u);
  EXPECT_EQ(object.CallsOf(u"Sum")[0]->args.size(), 3u);
  EXPECT_EQ(core::CallMethodVarArgs(&object, u"Missing", {}), FALSE);
  EXPECT_EQ(ErrorNumberOf([] { core::CallMethodVarArgs(nullptr, u"Sum", {}); }),
            SprErrObjectRequired);
}

TEST(ObjectAccessors, CollectionsAnswerTheirMembers) {
  FakeScriptObject timers;
  FakeScriptObject timer;
  timers.On(u"Add", [&](const auto&, SprValue* result) {
    shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &timer);
  });
  timers.Property(u"Count", LongValue(4));
  IScriptObject* added = core::CallAdd(&timers, {shared::ScriptArg::InitWideString(u"T")});
  EXPECT_EQ(added, &timer);
  // CallAdd hands its caller a reference, which is given back here. The check for null lets the
  // test go on when the expectation above has failed.
  if (added) added->Release();
  EXPECT_EQ(core::GetCountGuarded(&timers), 4);
}

}  // namespace
