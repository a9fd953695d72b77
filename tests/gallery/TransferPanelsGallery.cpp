// The receive panel: idle, with its dialog open, and in the middle of a run.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryState.h"
#include "library/ReceivePanel.h"
#include "model/FIFO_Class.h"
#include "model/InstrumentMessage.h"

namespace
{
using GalleryEnvironment = GalleryState;

// A receive panel as the window places it: under the 64-pixel tab bar of the 1028 x 730 window.
class PanelView : public juce::Component
{
public:
    // The panel's 666-pixel height is the 730-pixel window less the 64-pixel tab bar.
    explicit PanelView (std::shared_ptr<GalleryEnvironment> shared) : environment (std::move (shared))
    {
        panel = std::make_unique<RecTrn> (*environment->services);
        panel->setBounds (0, 0, 1028, 666);
        addAndMakeVisible (*panel);
        setSize (1028, 666);
    }
    // The panel is released first, while the environment's services it was built on still exist.
    ~PanelView() override { panel.reset(); }

    // As the instrument would answer, straight into the transfer state.
    void reply (const juce::MemoryBlock& withoutF0)
    {
        // The reply goes into the transfer state. Any open dialog is then called directly with the
        // FIFO as the source of the change, so no message loop has to run for the dialog to see
        // it.
        auto& fifo = environment->services->transfer();
        fifo.storeReply (withoutF0);
        if (auto* dialog = panel->getDialog())
            dialog->changeListenerCallback (&fifo);
    }

    std::shared_ptr<GalleryEnvironment> environment;
    std::unique_ptr<RecTrn> panel;
};

// Each int is cut to its low 8 bits and appended as one byte.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock r;
    for (int v : values)
    {
        const auto b = (juce::uint8) v;
        r.append (&b, 1);
    }
    return r;
}

// Object replies without their F0, for program n.
juce::MemoryBlock negativeAcknowledge (int number)
{
    // Numbers go out as 7-bit pairs, low first: 138 becomes 10, 1 and 4100 becomes 4, 32.
    return bytes ({ 0x07, 0x46, 0x07, 0x00, 0x5a, 3, 4, 138 % 128, 138 / 128, number % 128, number / 128, 0xf7 });
}

juce::MemoryBlock informationReply (int number, int size, const char* name)
{
    // The size is split into three 7-bit groups; 3000 becomes 56, 23, 0.
    auto r = bytes ({ 0x07, 0x46, 0x07, 0x00, 0x5a, 5, 0, 138 % 128, 138 / 128, number % 128, number / 128,
                      size % 128, (size / 128) % 128, size / 16384, 0 });
    // The name field is always 20 bytes, filled with spaces and overwritten with up to 20
    // characters of the name; "Grand Piano 1" leaves 7 spaces.
    juce::MemoryBlock n (20);
    n.fillWith (' ');
    n.copyFrom (name, 0, juce::jmin<size_t> (20, strlen (name)));
    r.append (n.getData(), 20);
    const juce::uint8 end = 0xf7;
    r.append (&end, 1);
    return r;
}

void receivePanel (GallerySheet& sheet)
{
    // Painted at half size, so that three fit side by side.
    const auto addScaled = [&sheet] (std::unique_ptr<PanelView> view, const juce::String& caption)
    {
        // The view is moved into a shared_ptr so the copyable painting lambda can own it; it is
        // painted by hand, not added to the sheet as a component.
        auto* raw = view.release();
        std::shared_ptr<PanelView> keep (raw);
        sheet.addPainting (514, 333, caption, [keep] (juce::Graphics& g)
        {
            // Half scale turns the 1028 by 666 panel into the 514 by 333 painting.
            g.addTransform (juce::AffineTransform::scale (0.5f));
            keep->paintEntireComponent (g, false);
        });
    };

    auto environment = std::make_shared<GalleryEnvironment>();
    // All three views share one environment.
    addScaled (std::make_unique<PanelView> (environment), "receive panel, idle");

    auto opened = std::make_unique<PanelView> (environment);
    // Kind button 138 notifies its listeners as a click would, which for this caption opens the
    // dialog.
    opened->panel->getKindButton (138)->notifyListeners();
    addScaled (std::move (opened), "Programs pressed");

    auto running = std::make_unique<PanelView> (environment);
    running->panel->getKindButton (138)->notifyListeners();
    auto* dialog = running->panel->getDialog();
    dialog->getFromField().setText ("4096");
    dialog->getToField().setText ("4200");
    dialog->getStartButton().notifyListeners();
    // Negative acknowledgements for 4096 to 4149, 54 in all, then an information reply for 4150,
    // the caption's mid-run point.
    for (int n = 4096; n < 4150; ++n)
        running->reply (negativeAcknowledge (n));
    running->reply (informationReply (4150, 3000, "Grand Piano 1"));
    addScaled (std::move (running), "mid-run at 4150");
}

GalleryRegistration receiveRegistration ("Receive panel", 90, receivePanel);
} // namespace
