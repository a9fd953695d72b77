#pragma once
// What the test build of the VST3 module offers its test host besides the VST3 entry points.
// The module plays against simulated MIDI ports, "Quenda Sim In" (what the plug-in listens
// on) and "Quenda Sim Out" (what it sends on), with a simulated instrument on the other end;
// a port-names file naming them makes the plug-in open them.

#define QUENDA_SIM_INPUT_PORT "Quenda Sim In"
#define QUENDA_SIM_OUTPUT_PORT "Quenda Sim Out"

extern "C"
{
// The host parameters of the instance created last, read in the processor itself: their
// number, each one's value in 0..1 (-1 without an instance) and the current program.
typedef int (*QuendaTestParameterCount)();
typedef float (*QuendaTestParameterValue) (int index);
typedef int (*QuendaTestCurrentProgram)();
// The processor's name of parameter index now, in UTF-16 as a VST3 host gets it, cut to
// capacity - 1 units and ended by a zero; returns its full length (-1 without an instance).
typedef int (*QuendaTestParameterName) (int index, char16_t* buffer, int capacity);

// Programs of the instance's program store whose controller tables differ from one another
// (each names another set of controllers, or names them otherwise), read once from the store
// as the module found it: up to capacity of them written to programs; returns their number.
typedef int (*QuendaTestDistinctPrograms) (int* programs, int capacity);

// Tells the module that the host has destroyed its instance: the calls above answer
// nothing more about it.
typedef void (*QuendaTestForgetInstance)();

// The instrument sends a controller change (channel 1..16) to the plug-in's input; returns
// 1 once the plug-in's input has taken it.
typedef int (*QuendaTestTurnKnob) (int channel, int controller, int value);

// What the instrument received from the plug-in, one whole message each: their number, and
// message i copied into the buffer (returns its full size, which may exceed capacity).
typedef int (*QuendaTestReceivedCount)();
typedef int (*QuendaTestReceivedMessage) (int index, unsigned char* buffer, int capacity);
typedef void (*QuendaTestClearReceived)();

// Closes the simulated devices; for the end of the run, once every instance is gone.
typedef void (*QuendaTestShutdown)();

// A fence through the plug-in's message loop: posts a message and returns its number. Once a
// fence is delivered, everything the plug-in's message thread had been given before it has run.
typedef int (*QuendaTestPostFence)();
// What the plug-in still had on its way to the host or to its message thread when the last
// fence delivered (this one, or one posted after it) ran on the message thread, as the bits
// below (0: nothing); -1 while the fence has not been delivered. The message thread runs
// nothing else meanwhile, so what it was given before the fence is done, and what it is given
// after is counted here before it is sent.
typedef int (*QuendaTestFenceInFlight) (int fence);
enum QuendaTestInFlight
{
    quendaInFlightInstrument = 1 << 0,    // the simulated instrument hears a message, or its input has
                                          // messages not yet handed to the plug-in
    quendaInFlightHostMidi = 1 << 1,      // MIDI from the instrument waiting for the host's next block
    quendaInFlightNotifier = 1 << 2,      // posts of host threads the event notifier has not handed on
    quendaInFlightPartPrograms = 1 << 3,  // parts' programs chosen, to be loaded on the message thread
    quendaInFlightValues = 1 << 4,        // values the host is still to hear (a block tells them)
    quendaInFlightNames = 1 << 5,         // new parameter names, with an editor open to tell the host
    quendaInFlightHostUpdates = 1 << 6,   // host updates waiting for the processor's change message
    quendaInFlightChangeMessage = 1 << 7  // the processor's change message posted, not yet delivered
};
}
