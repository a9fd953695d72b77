// The VST2 interface comes from Debian's fst-dev; JUCE looks for it under this name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcpp"
#include <pluginterfaces/fst/aeffectx.h>
#pragma GCC diagnostic pop
