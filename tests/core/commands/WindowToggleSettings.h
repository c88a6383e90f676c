// The settings the refresh of a view window's toggle checks reads from the
// window, its document, its current pane and their setups: a test gives
// each of those objects every setting, switched off, so that the refresh
// after a layout change finds what a real window has.
#pragma once

#include "FakeScriptObject.h"

namespace coretest {

inline void GiveWindowToggleSettings(FakeScriptObject& part) {
  for (const char16_t* name :
       {u"DisplayAssistLine",     u"DisplayCoordinate", u"DisplayCoordinateWindowTytle",
        u"DisplayDeskTop",        u"DisplayGrid",       u"DisplayMargin",
        u"DisplayScale",          u"DisplayScaleGuide", u"DisplaySimpleCoordinate",
        u"DisplayView",           u"DraftMode",         u"ForePageOutline",
        u"PopupCommand",          u"SmartMouseSnap",    u"SnapAngle",
        u"SnapAssistLine",        u"SnapMode",          u"SnapRegionCorner",
        u"SnapRulerGuideToRuler", u"SnapScale",         u"SnapScaleGuide",
        u"TearContinue",          u"ValueAutoChange",   u"xbwIsDisplaySnapshot",
        u"xbwRunAnimation",       u"WindowMode"}) {
    part.Property(name, LongValue(0));
  }
}

}  // namespace coretest
