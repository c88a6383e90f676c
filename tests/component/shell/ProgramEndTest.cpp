// A program that ends with the component still loaded (a host that never
// unloads it, a test program whose last test left a window open): the
// application object goes with the program's other statics and must end
// cleanly whatever the window layer's own statics have done by then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/CoordinateWindow.h"
#include "DocumentMemberCalls.h"
#include "TestSupport.h"
#include "win/Window.h"

namespace membercalls {
namespace {

using shared::OwnedScriptValue;

// The status of a child that could not show the window.
constexpr int kWindowNotShown = 3;

class ProgramEndTest : public MemberDocumentTest {};

TEST_F(ProgramEndTest, AProgramEndingWithTheCoordinateWindowOpenEndsCleanly) {
  const testsupport::ProgramResult child = testsupport::RunForked([this] {
    OwnedScriptValue none;
    const bool put = Call(doc.get(), u"DisplayCoordinate", kSprInvokePut, {B(true)}, &none) == 0;
    const CCoordinateWindow* window = TheDravApp().GetCoordinateWindow();
    if (!put || !window || !IsWindowVisible(window->GetHwnd())) std::exit(kWindowNotShown);
    // The documents go; the component is never shut down.
    doc.reset();
  });
  EXPECT_EQ(child.exitCode, 0) << child.output;
  EXPECT_EQ(child.output.find("Sanitizer"), std::string::npos) << child.output;
}

}  // namespace
}  // namespace membercalls
