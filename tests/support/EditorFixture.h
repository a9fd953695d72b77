#pragma once
#include "core/PluginProcessor.h"
#include "editor/MainComp.h"
#include "editor/PluginEditor.h"
#include "support/SimInstrument.h"
#include "support/TestSupport.h"
#include "support/ScriptedUi.h"
#include <memory>

// The editor as a host opens it, on a throw-away data folder and simulated MIDI devices
// (never the user's files or real ports): a processor whose output "Sim Out" and input
// "Sim In" are connected to a simulated instrument (or to nothing), its editor made through
// createEditor(), and the page face's menus, file choosers and questions answered by a
// scripted seam (a test queues on `ui` what it expects; anything else fails the test).
// Every repaint that reaches the editor is counted, as a host window would see it.
class EditorFixture
{
public:
    struct Options
    {
        bool instrument = true;     // a simulated instrument answers on the ports
        bool openPorts = true;      // the processor opens "Sim Out" and "Sim In"
    };

    EditorFixture() : EditorFixture (Options()) {}

    explicit EditorFixture (Options options)
    {
        sim->addOutput ("Sim Out");
        sim->addInput ("Sim In");
        if (options.instrument)
            instrument = std::make_unique<SimInstrument> (*sim.backend, "Sim Out", "Sim In");
        proc = std::make_unique<QuendaAudioProcessor>();
        proc->getPageServices().useUi (ui);
        if (options.openPorts)
        {
            proc->getMidiState().selectMidiOutputPort (1);
            proc->getMidiState().selectMidiInputPort (1);
        }
    }

    ~EditorFixture()
    {
        closeEditor();
        proc->getMidiState().closeInput();
        proc.reset();
        instrument.reset();
    }

    QuendaAudioProcessor& processor() { return *proc; }
    PageServices& services() { return proc->getPageServices(); }
    // For setting a scene up and reading what reached the state; pages never get it.
    MidiCntrState& state() { return proc->getMidiState(); }

    // Created as a host creates it, shown, and watched for repaints.
    QuendaAudioProcessorEditor& openEditor()
    {
        closeEditor();
        shell.reset (proc->createEditorIfNeeded());
        shell->setVisible (true);
        repaints = new RepaintCounter();
        shell->setCachedComponentImage (repaints);
        return editor();
    }

    // Opens it as a later window of the instance: without the about panel.
    QuendaAudioProcessorEditor& openLaterEditor()
    {
        services().setAboutShown();
        return openEditor();
    }

    void closeEditor()
    {
        if (shell == nullptr)
            return;
        proc->editorBeingDeleted (shell.get());
        shell.reset();
        repaints = nullptr;
    }

    QuendaAudioProcessorEditor& editor() { return *dynamic_cast<QuendaAudioProcessorEditor*> (shell.get()); }
    MainComp& window() { return *editor().getMainComp(); }

    // Delivers pending messages and runs the window's update, as the message loop would.
    void pump (int milliseconds = 5)
    {
        runMessageLoop (milliseconds);
        if (shell != nullptr)
            window().drainEventsNow();
    }

    bool pumpUntil (const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
        while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
            pump (2);
        return condition();
    }

    // Repaint requests that reached the editor since the last call, and the area they cover.
    int takeRepaintCount()
    {
        const int n = repaints != nullptr ? repaints->count : 0;
        if (repaints != nullptr)
            repaints->reset();
        return n;
    }
    juce::RectangleList<int> takeRepaintArea()
    {
        juce::RectangleList<int> area;
        if (repaints != nullptr)
        {
            area = repaints->area;
            repaints->reset();
        }
        return area;
    }

    // Timers of the window's components that are running now (the window's own included).
    int countRunningTimers()
    {
        if (shell == nullptr)
            return 0;
        int running = window().isModeCheckPending() ? 1 : 0;
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            if (auto* t = dynamic_cast<juce::Timer*> (&c); t != nullptr && t->isTimerRunning())
                ++running;
            if (auto* meter = dynamic_cast<Vu_Meter*> (&c); meter != nullptr && meter->isFalling())
                ++running;
            for (auto* child : c.getChildren())
                visit (*child);
        };
        visit (*shell);
        return running;
    }

    // The editor painted whole, as the host's window shows it.
    juce::Image paint()
    {
        juce::Image image (juce::Image::RGB, shell->getWidth(), shell->getHeight(), true);
        juce::Graphics g (image);
        shell->paintEntireComponent (g, false);
        return image;
    }

    FreshDataFolder data;
    ScopedSimMidi sim;
    ScriptedUi ui;
    std::unique_ptr<SimInstrument> instrument;

private:
    // Sits on the editor where a host window's peer would be: repaints end here.
    struct RepaintCounter : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; area.add ({ 0, 0, 100000, 100000 }); return true; }
        bool invalidate (const juce::Rectangle<int>& r) override { ++count; area.add (r); return true; }
        void releaseResources() override {}
        void reset() { count = 0; area.clear(); }

        int count = 0;
        juce::RectangleList<int> area;
    };

    std::unique_ptr<QuendaAudioProcessor> proc;
    std::unique_ptr<juce::AudioProcessorEditor> shell;
    RepaintCounter* repaints = nullptr;   // owned by the editor
};
