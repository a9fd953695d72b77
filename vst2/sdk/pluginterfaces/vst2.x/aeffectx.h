// The VST2 interface comes from Debian's fst-dev; JUCE looks for it under this name.
#include <pluginterfaces/fst/aeffectx.h>
