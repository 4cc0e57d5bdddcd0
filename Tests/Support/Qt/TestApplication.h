#ifndef VORLAIN_TESTS_SUPPORT_QT_TESTAPPLICATION_H
#define VORLAIN_TESTS_SUPPORT_QT_TESTAPPLICATION_H

#include "Components/Desktop/Application.h"

namespace Testing
{
  // The application object of a test executable built on Qt. It exists while the tests run
  // (not while they are only listed), on the offscreen platform unless QT_QPA_PLATFORM names
  // another.
  Desktop::TApplication& TestApplication();
}

#endif
