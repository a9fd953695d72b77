// The test host's view of the VST2 interface. JUCE's hosting code sizes the speaker
// arrangement for 8 speakers, while the interface header leaves the array unsized; give it
// the 8 entries so the host allocates what it writes.
#pragma once
#define speakers speakers[8]; using QuendaUnsizedTail = int
#include <pluginterfaces/fst/aeffectx.h>
#undef speakers
