// Start-up of the window, against the recording toolkit (whose main loop
// returns at once).
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/callbacks.h"
#include "app/window.h"
#include "fake_gl.h"

namespace {

TEST(WindowTest, OpensTheWindowAndRegistersEverythingBeforeTheMainLoop) {
  fake::reset();
  startShell(builtInScenario());
  int argc = 1;
  char name[] = "korvel";
  char* argv[] = {name, nullptr};
  runWindow(&argc, argv);
  const fake::State& s = fake::state();
  EXPECT_EQ(s.windowWidth, 1000);
  EXPECT_EQ(s.windowHeight, 1000);
  EXPECT_EQ(s.windowX, 0);
  EXPECT_EQ(s.windowY, 0);
  EXPECT_EQ(s.windowTitle, "Korvel V 1.1");
  EXPECT_EQ(s.calls.front(), "glutInit");
  EXPECT_EQ(s.calls.back(), "glutMainLoop");
  // The model-view matrix maps view coordinates straight onto the window.
  const auto corner = fake::transform(-1, 1);
  EXPECT_DOUBLE_EQ(corner[0], -1);
  EXPECT_DOUBLE_EQ(corner[1], 1);
  EXPECT_EQ(s.matrixMode, static_cast<unsigned>(GL_PROJECTION));
  EXPECT_EQ(s.display, &onDisplay);
  EXPECT_EQ(s.keyboard, &onKeyboard);
  EXPECT_EQ(s.close, &onWindowClose);
  EXPECT_EQ(s.menuStatus, &onMenuStatus);
  EXPECT_EQ(s.options.at(GLUT_ACTION_ON_WINDOW_CLOSE), GLUT_ACTION_CONTINUE_EXECUTION);
  ASSERT_EQ(s.timers.size(), 1u);
  EXPECT_EQ(s.timers[0].milliseconds, 10u);
  EXPECT_EQ(s.timers[0].callback, &onTimer);
  EXPECT_EQ(s.timers[0].value, 3);
  ASSERT_EQ(s.menus.size(), 2u);
  EXPECT_EQ(s.menus[0].callback, &onMainMenu);
  EXPECT_EQ(s.menus[1].callback, &onLineMenu);
  EXPECT_EQ(s.currentMenu, processShell().menus.line);
  EXPECT_EQ(processShell().menus.main, s.menus[0].id);
}

TEST(WindowTest, MenuStatusIsTracked) {
  onMenuStatus(GLUT_MENU_IN_USE, 0, 0);
  EXPECT_TRUE(processShell().menus.inUse);
  onMenuStatus(GLUT_MENU_NOT_IN_USE, 0, 0);
  EXPECT_FALSE(processShell().menus.inUse);
}

}  // namespace
