// Paints the window tour: quenda_window_tour <folder>, one <order>-<state>.png per state.
#include "tour/Tour.h"
#include "support/WidgetDriver.h"
#include <algorithm>
#include <iostream>

namespace
{
// One registered state: the name used in its file names, its place in the run, and the function
// that brings a fresh TourStop into that state.
struct Entry
{
    const char* name;
    int order;
    void (*run) (TourStop&);
};

// A function-local static, so TourRegistration objects in other files can add to it during static
// initialisation, whatever order those files are initialised in.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // The old file is deleted first, because juce::FileOutputStream writes from the end of an
    // existing file.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

juce::Image enlarged (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    // The area is clipped to the picture, so a detail reaching past the edge comes out smaller,
    // not padded; a 40-pixel footer band at scale 2 gives 80 rows.
    const auto clipped = area.getIntersection (image.getBounds());
    juce::Image out (juce::Image::RGB, juce::roundToInt ((float) clipped.getWidth() * scale),
                     juce::roundToInt ((float) clipped.getHeight() * scale), true);
    juce::Graphics g (out);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (image.getClippedImage (clipped), out.getBounds().toFloat());
    return out;
}
} // namespace

TourRegistration::TourRegistration (const char* name, int order, void (*run) (TourStop&))
{
    entries().push_back ({ name, order, run });
}

void TourStop::pressTab (int position)
{
    auto& tab = window().getTabBar().getTab (position);
    // Press and release at (5, 5) inside the tab, then two pump rounds, so messages posted while
    // the first round is handled get handled in the second.
    WidgetDriver::press (tab, 5.0f, 5.0f);
    WidgetDriver::release (tab, 5.0f, 5.0f);
    pump (20);
    pump (20);
}

bool TourStop::waitUntilOnline()
{
    return pumpUntil ([this] { return window().getFooter().getStatusText().endsWith ("ON-LINE"); });
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quenda_window_tour <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    // Nothing of a state may reach the machine's ports or the user's data.
    setMidiDeviceBackendOverride (std::make_shared<SimMidiBackend>());

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    auto& list = entries();
    // stable_sort keeps registration order among states that share an order number.
    std::stable_sort (list.begin(), list.end(), [] (const Entry& a, const Entry& b) { return a.order < b.order; });
    int failures = 0;
    for (const auto& e : list)
    {
        juce::Image picture;
        std::vector<TourStop::Detail> details;
        {
            // The stop lives only inside this block: the picture and details are copied out first,
            // so the picture lambda runs while everything it captured still exists, and each state
            // starts on a fresh stop.
            TourStop stop;
            e.run (stop);
            picture = stop.picture ? stop.picture() : stop.paint();
            details = stop.details;
        }
        // The order is zero-padded to three digits: order 25, "controls-page" gives
        // 025-controls-page.png, and its details add "-suffix".
        const auto base = juce::String (e.order).paddedLeft ('0', 3) + "-" + e.name;
        const auto file = folder.getChildFile (base + ".png");
        // A failed main picture counts once and skips that state's details; each failed detail
        // counts as well. Any failure makes the exit code 1.
        if (! writePng (picture, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ++failures;
            continue;
        }
        std::cout << file.getFullPathName() << ": " << picture.getWidth() << " x " << picture.getHeight() << "\n";
        for (const auto& d : details)
        {
            const auto detailFile = folder.getChildFile (base + "-" + d.suffix + ".png");
            if (! writePng (enlarged (picture, d.area, d.scale), detailFile))
                ++failures;
            else
                std::cout << detailFile.getFullPathName() << "\n";
        }
    }
    setMidiDeviceBackendOverride (nullptr);
    return failures == 0 ? 0 : 1;
}
