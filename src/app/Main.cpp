// The program's entry point: the framework creates the application object,
// runs the event loop and destroys the object at the end.

#include "TonequillApplication.h"

START_JUCE_APPLICATION (tonequill::TonequillApplication)
