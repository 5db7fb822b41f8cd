#include "app/window.h"

#include <GL/freeglut.h>

#include "app/callbacks.h"
#include "app/ending_signals.h"
#include "app/timer.h"
#include "app/window_presence.h"

void openWindow(int* argc, char** argv) {
  glutInit(argc, argv);
  glutInitWindowSize(kWindowSize, kWindowSize);
  glutInitWindowPosition(0, 0);
  glutCreateWindow(kWindowTitle);
  rememberWindow();
  // Pan and zoom later multiply into this matrix and stay there.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
}

void runWindow(int* argc, char** argv) {
  Shell& shell = processShell();
  openWindow(argc, argv);
  shell.menus = createMenus(shell.simulation, onMainMenu, onLineMenu);
  glutDisplayFunc(onDisplay);
  glutKeyboardFunc(onKeyboard);
  glutReshapeFunc(onReshape);
  glutTimerFunc(kFirstTimerDelayMs, onTimer, kFirstTimerValue);
  // A window closed by the window manager ends the run through onWindowClose,
  // so the event table is written as on quit.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutCloseFunc(onWindowClose);
  glutMenuStatusFunc(onMenuStatus);
  // A window destroyed by another client shows only as hidden.
  glutWindowStatusFunc(onWindowStatus);
  catchEndingSignals();
  glClearColor(0, 0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glutMainLoop();
}
