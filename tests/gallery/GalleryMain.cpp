// Paints the widget gallery into a PNG: quenda_widget_gallery <file.png>
#include "core/DataFolder.h"
#include "core/MidiDevices.h"
#include "gallery/Gallery.h"
#include "look/LookResources.h"
#include <algorithm>
#include <iostream>

namespace
{
// One registered group: its title, its sort number and the function that fills its panel.
struct Entry
{
    const char* title;
    int order;
    void (*fill) (GallerySheet&);
};

// The list is a function-local static, so it already exists when registration objects in other
// files run their constructors during static setup, whatever order those files start in.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

// A system without MIDI devices: the gallery never touches the real ones.
struct NoMidiDevices : MidiDeviceBackend
{
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {}; }
    std::unique_ptr<MidiInputDevice> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback*) override { return {}; }
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::MidiDeviceInfo&) override { return {}; }
    double nowMs() override { return 0.0; }
};

// All of these are in pixels.
constexpr int margin = 24, gap = 18, captionHeight = 16, titleHeight = 26, panelPadding = 16;
} // namespace

GalleryRegistration::GalleryRegistration (const char* title, int order, void (*fill) (GallerySheet&))
{
    entries().push_back ({ title, order, fill });
}

void GallerySheet::beginGroup (const juce::String& title)
{
    groups.push_back ({ title, {} });
    // Clears any newRow left over from the previous group, so a new group never starts with an
    // empty break.
    pendingBreak = false;
}

void GallerySheet::newRow()
{
    pendingBreak = true;
}

// A pending newRow is stored on the next item and then cleared, so it breaks before that one item
// only. Items added before any group go into an untitled one.
void GallerySheet::addItem (int w, int h, const juce::String& caption, std::function<void (juce::Graphics&)> paint)
{
    if (groups.empty())
        beginGroup ("");
    groups.back().items.push_back ({ w, h, caption, std::move (paint), pendingBreak });
    pendingBreak = false;
}

// Works in two passes. The first places every item and fixes the sheet's height y. The second
// paints onto an image of that height.
juce::Image GallerySheet::render (int width)
{
    // Lay out first: items flow left to right inside each group's panel.
    struct Placed { const Item* item; juce::Rectangle<int> box; };
    struct Panel { juce::String title; juce::Rectangle<int> area; std::vector<Placed> items; };
    std::vector<Panel> panels;
    int y = margin;
    // This is the width items can flow in: at 1280 px it is 1280 − 48 − 32 = 1200 px.
    const int inner = width - 2 * margin - 2 * panelPadding;
    for (auto& group : groups)
    {
        Panel panel { group.title, {}, {} };
        y += titleHeight;
        const int top = y;
        int x = 0, rowHeight = 0, rowY = 0;
        for (auto& item : group.items)
        {
            // An item wraps to a new row only when it is not first in its row, so an item wider
            // than inner still gets a row to itself instead of an empty row before it.
            if (x > 0 && (item.rowBreak || x + item.w > inner))
            {
                rowY += rowHeight + gap;
                x = 0;
                rowHeight = 0;
            }
            // Narrow items get a 60 px cell and are centred in it. For example, a 30 px meter
            // wheel is offset by (60 − 30) / 2 = 15 px.
            const int cellWidth = juce::jmax (item.w, 60);
            panel.items.push_back ({ &item, { margin + panelPadding + x + (cellWidth - item.w) / 2, top + panelPadding + rowY, item.w, item.h } });
            x += cellWidth + gap;
            // A row's height includes the caption strip under its tallest item.
            rowHeight = juce::jmax (rowHeight, item.h + captionHeight);
        }
        const int height = rowY + rowHeight + 2 * panelPadding;
        panel.area = { margin, top, width - 2 * margin, height };
        y = top + height + margin;
        panels.push_back (std::move (panel));
    }

    juce::Image sheet (juce::Image::RGB, width, y, true);
    juce::Graphics g (sheet);
    FeelAndLook look;
    look.fillTiledBackground (g, 0, 0, width, y, juce::Colour (0xFF161616));
    for (auto& panel : panels)
    {
        g.setColour (juce::Colour (0xFFB8BCC4));
        g.setFont (lookFont ("Arial", "Bold", 15.0f));
        // The title is drawn in the titleHeight band above the panel's area, not inside it.
        g.drawText (panel.title.toUpperCase(), panel.area.getX() + 2, panel.area.getY() - titleHeight, 600, titleHeight - 6,
                    juce::Justification::bottomLeft, false);
        g.setColour (juce::Colour (0xFF1E1F22));
        g.fillRect (panel.area);
        look.drawPanelFrame (g, panel.area.getX(), panel.area.getY(), panel.area.getWidth(), panel.area.getHeight());
        for (auto& placed : panel.items)
        {
            {
                juce::Graphics::ScopedSaveState s (g);
                g.setOrigin (placed.box.getPosition());
                placed.item->paint (g);
            }
            g.setColour (juce::Colour (0xFF8E929A));
            g.setFont (lookFont ("Arial", 11.0f));
            // The caption is centred in a 120 px box just below the item.
            g.drawText (placed.item->caption, placed.box.getCentreX() - 60, placed.box.getBottom() + 2, 120, captionHeight - 2,
                        juce::Justification::centredTop, true);
        }
    }
    return sheet;
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quenda_widget_gallery <file.png>\n";
        // A wrong argument count exits with 2. A failed write exits with 1.
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    // The MIDI states some widgets need keep their files in a folder of the run's own, set for
    // the whole run (they write when destroyed, in any order), and removed at its end.
    const auto dataFolder = juce::File::createTempFile ("quenda-gallery");
    dataFolder.createDirectory();
    setAppDataFolderOverride (dataFolder);
    setMidiDeviceBackendOverride (std::make_shared<NoMidiDevices>());
    auto& list = entries();
    // The sort is stable, so groups with equal numbers keep the order they registered in.
    std::stable_sort (list.begin(), list.end(), [] (const Entry& a, const Entry& b) { return a.order < b.order; });

    juce::Image sheetImage;
    {
        GallerySheet sheet;
        for (auto& e : list)
        {
            sheet.beginGroup (e.title);
            e.fill (sheet);
        }
        sheetImage = sheet.render (1280);
    }
    setMidiDeviceBackendOverride (nullptr);
    setAppDataFolderOverride ({});
    dataFolder.deleteRecursively();

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // JUCE's FileOutputStream appends to a file that already exists, so the old file is deleted
    // first to avoid leaving stale bytes after the new PNG.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheetImage, stream))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }
    std::cout << out.getFullPathName() << ": " << sheetImage.getWidth() << " x " << sheetImage.getHeight() << "\n";
    return 0;
}
