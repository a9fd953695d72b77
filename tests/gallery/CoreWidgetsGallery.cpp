// The look, push buttons, labels and caption controls, the step dial, wheels and meters.
#include "gallery/Gallery.h"
#include "support/WidgetDriver.h"
#include "widgets/KnobWheelMeter.h"
#include "widgets/Labels.h"
#include "look/LookResources.h"
#include "widgets/TavBut.h"

using namespace WidgetDriver;

namespace
{
// Builds a TavBut of w × h at (3, 3), sets its toggle state and, if asked, holds it down. The
// sheet's cell then spans 3 + w by 3 + h, because add sizes a cell from getRight and getBottom.
// The button's shadow is painted under it. The button is returned so the caller can set ledShown
// after it is added.
TavBut& button (GallerySheet& sheet, const juce::String& text, int style, int w, int h, bool on, bool pressed,
                const juce::String& caption, float fontHeight = 12.0f)
{
    auto b = std::make_unique<TavBut> (text, 1, style, false, fontHeight, 20);
    b->setButtonBounds (3, 3, w, h);
    b->setVisible (true);
    b->setToggleState (on);
    // The press lands 5 px in from the left and 5 px above the bottom edge. That is inside every
    // button here, the lowest of which is 20 px high.
    if (pressed)
        press (*b, 5.0f, (float) h - 5.0f);
    // b is moved into the sheet below, so the shadow painter captures the raw pointer. The sheet
    // keeps the button alive until it paints.
    auto* raw = b.get();
    return sheet.add (std::move (b), caption, [raw] (juce::Graphics& g) { raw->paintShadow (g, 0, 0, 2.0f, 3.0f); });
}

void pushButtons (GallerySheet& sheet)
{
    // The picture buttons at the sizes the pages give them: keypads without their light,
    // FX types and filters with it, the low EDIT and OK buttons with the caption inside, and
    // a low button with its light, the caption beside it.
    for (auto [text, pressed, caption] : { std::tuple { "1", false, "keypad" }, { "Clear", false, "keypad" },
                                           { "Enter", true, "keypad, pressed" } })
        button (sheet, text, TavBut::pictureButton, 44, 34, false, pressed, caption).ledShown = false;
    button (sheet, "-", TavBut::pictureButton, 45, 34, false, false, "page", 15.0f).ledShown = false;
    // Each FX-type tuple gives the LED state and pressed state separately, so the sheet shows off,
    // lit, and lit while pressed.
    for (auto [text, on, pressed, caption] : { std::tuple { "Reverb", false, false, "FX type" }, { "Distortion", true, false, "FX type, LED on" },
                                               { "Compressor", true, true, "pressed, LED on" } })
        button (sheet, text, TavBut::pictureButton, 72, 36, on, pressed, caption);
    button (sheet, "ALL", TavBut::pictureButton, 54, 34, true, false, "filter, LED on");
    button (sheet, "EDIT", TavBut::pictureButton, 60, 20, false, false, "low, caption inside").ledShown = false;
    button (sheet, "OK", TavBut::pictureButton, 60, 20, false, true, "low, pressed").ledShown = false;
    button (sheet, "ENTER", TavBut::pictureButton, 54, 24, true, false, "low, LED on");
    // The sheet has three rows: picture buttons, then flat tabs and switches, then picture
    // switches and text buttons.
    sheet.newRow();
    button (sheet, "PROGRAM", TavBut::flatTab, 96, 24, true, false, "tab, on");
    button (sheet, "MULTI", TavBut::flatTab, 96, 24, false, false, "tab, off");
    button (sheet, "FX CHAIN", TavBut::flatTab, 96, 24, true, true, "tab, pressed");
    button (sheet, "MONO", TavBut::flatSwitch, 80, 26, false, false, "switch, off", 11.0f);
    button (sheet, "POLY", TavBut::flatSwitch, 80, 26, true, false, "switch, on", 11.0f);
    button (sheet, "POLY", TavBut::flatSwitch, 80, 26, true, true, "switch, pressed", 11.0f);
    sheet.newRow();
    button (sheet, "INT", TavBut::pictureSwitch, 90, 30, false, false, "picture switch, off");
    button (sheet, "EXT", TavBut::pictureSwitch, 90, 30, true, false, "picture switch, on");
    button (sheet, "EXT", TavBut::pictureSwitch, 90, 30, true, true, "picture switch, pressed");
    button (sheet, "OK", TavBut::textButton, 80, 22, false, false, "text button");
    button (sheet, "Cancel", TavBut::textButton, 80, 22, false, false, "text button");
}

void labelsAndCaptions (GallerySheet& sheet)
{
    // Makes one label with the same text colour, fill, outline and tile picture in each mode, so
    // only the mode differs. A picture label is 58 px wide, any other is 110, and all are 18 px
    // high.
    const auto label = [&sheet] (int mode, const juce::String& text, const juce::String& caption)
    {
        auto l = std::make_unique<TavLabel>();
        l->setup (text, "Arial", 12.0f, juce::Colour (0xFFE4E4E4));
        l->backgroundMode = mode;
        l->backgroundColour = juce::Colour (0xFF0F1012);
        l->outlineColour = juce::Colour (0xFF4A4D53);
        l->backgroundPictureImage = lookImage (LookPicture::labelTile);
        l->setSize (mode == TavLabel::backgroundPicture ? 58 : 110, 18);
        sheet.add (std::move (l), caption);
    };
    label (TavLabel::noBackground, "Channel 1", "label");
    label (TavLabel::filled, "Program Bank", "filled");
    label (TavLabel::filledAndOutlined, "MIDI In: NONE", "filled, outlined");
    label (TavLabel::backgroundPicture, "Piano", "picture");

    // A negative x leaves the control untouched, giving the plain caption. Any other x moves the
    // pointer to (x, 5), which the captions show lights minimise, maximise or close.
    for (auto [x, caption] : { std::pair { -1.0f, "caption" }, { 5.0f, "minimise lit" }, { 25.0f, "maximise lit" }, { 45.0f, "close lit" } })
    {
        auto c = std::make_unique<WinMovCan> (true, true, true);
        if (x >= 0.0f)
            move (*c, x, 5.0f);
        sheet.add (std::move (c), caption);
    }
    // The control built with all three flags false is shown both without and with the pointer at
    // (5, 5).
    for (bool lit : { false, true })
    {
        auto c = std::make_unique<WinMovCan> (false, false, false);
        if (lit)
            move (*c, 5.0f, 5.0f);
        sheet.add (std::move (c), lit ? "close only, lit" : "close only");
    }
    sheet.add (std::make_unique<AppSetBarBut> (nullptr), "menu");
}

void dialsWheelsMeters (GallerySheet& sheet)
{
    // Each dial is turned by that many single wheel ticks before it is painted, from untouched to
    // 35 steps.
    for (int steps : { 0, 9, 18, 27, 35 })
    {
        auto k = std::make_unique<BigKnob>();
        for (int i = 0; i < steps; ++i)
            wheel (*k, 1.0f);
        sheet.add (std::move (k), "step dial " + juce::String (steps));
    }
    sheet.newRow();
    // The pitch wheels are built with spring set and shown at 0, 64 and 127. The mod wheels are
    // built without it.
    for (auto [value, spring, caption] : { std::tuple { 0, true, "pitch 0" }, { 64, true, "pitch 64" }, { 127, true, "pitch 127" },
                                           { 0, false, "mod 0" }, { 90, false, "mod 90" } })
    {
        auto w = std::make_unique<WheelCnt> (value, spring);
        w->setBounds (0, 0, 30, 120);
        sheet.add (std::move (w), caption);
    }
    // Each meter is 5 × 109 px. Its levels run from 0 to 128.
    for (int level : { 0, 24, 64, 100, 128 })
    {
        auto m = std::make_unique<Vu_Meter>();
        m->setSize (5, 109);
        m->setLevel (level);
        sheet.add (std::move (m), "meter " + juce::String (level));
    }
}

// The painters run later, inside render, after this function has returned, and capture nothing. So
// the resources and the look they draw with are statics that outlive the call.
void look (GallerySheet& sheet)
{
    static TavResor resor;
    static FeelAndLook feel;
    sheet.addPainting (256, 266, "small tiled panel", [] (juce::Graphics& g) { feel.drawTiledPanelSmall (g, 0, 0); });
    sheet.addPainting (220, 120, "panel frame, caption", [] (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0xFF202125));
        g.fillRect (10, 10, 200, 100);
        feel.drawPanelFrame (g, 10, 10, 200, 100);
        feel.drawCaptionText (g, 10, 14, 200, "SELECTED PROGRAM");
        feel.drawCaptionText (g, 10, 40, 90, "A CAPTION TOO WIDE");
    });
    // The first pass draws both keys up and the second draws them down. setOrigin moves the origin
    // relative to the current one, so each black key sits 30 px right of its white key, at i × 60
    // + 30. ScopedSaveState undoes both moves for the next pass.
    sheet.addPainting (4 * 30, 152, "keys up and down", [] (juce::Graphics& g)
    {
        for (int i = 0; i < 2; ++i)
        {
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin (i * 60, 0);
            resor.drawWhiteKey (g, 1.0f, i == 1);
            g.setOrigin (30, 0);
            resor.drawBlackKey (g, 1.0f, i == 1);
        }
    });
    // The frames are 16 × i for i = 0 to 4, with the last, 64, clamped to 63.
    sheet.addPainting (5 * 64, 70, "knob frames 0, 16, 32, 48, 63", [] (juce::Graphics& g)
    {
        for (int i = 0; i < 5; ++i)
            resor.drawKnob (g, 4 + 64 * i, 20, juce::jmin (63, 16 * i), 1.0f);
    });
    sheet.addPainting (3 * 44, 24, "slider caps 0, 1, 2", [] (juce::Graphics& g)
    {
        for (int k = 0; k < 3; ++k)
            resor.drawSliderCap (g, 4 + 44 * k, 2, false, 1.0f, k);
    });
    sheet.addPainting (140, 40, "value box", [] (juce::Graphics& g)
    {
        // Builds the box from three images. The body's 200 × 22 source is squeezed into 126 × 16,
        // the 14 px end cap follows it at x 126, and the inset is laid over the full 140 px width.
        // The caption goes above and the value on top.
        g.drawImage (resor.valueBoxBody, 0, 16, 126, 16, 0, 0, 200, 22);
        g.drawImage (resor.valueBoxEnd, 126, 16, 14, 16, 0, 0, 14, 22);
        g.drawImage (resor.valueBoxInset, 0, 16, 140, 16, 0, 0, 113, 17);
        g.setColour (juce::Colour (0xDDFFFFFF));
        g.setFont (lookFont ("Arial", 12.0f));
        g.drawText ("Cutoff", 0, 0, 140, 12, juce::Justification::centred);
        g.setColour (juce::Colour (0xFFFCFCFC));
        g.drawText ("12.5 kHz", 0, 16, 140, 16, juce::Justification::centred);
    });
}

// The large backgrounds the pages are painted on, each at its full size, and the mixer's
// border magnified, where a stray pixel shows.
void pageBackgrounds (GallerySheet& sheet)
{
    // This is static for the same reason as in look: the painters run after this function returns.
    static FeelAndLook feel;
    sheet.addPainting (FeelAndLook::mixerWidth, FeelAndLook::mixerHeight, "mixer background", [] (juce::Graphics& g)
    {
        feel.paintMixerBackground (g);
    });
    sheet.newRow();
    sheet.addPainting (160, 160, "mixer corner, 4 x", [] (juce::Graphics& g)
    {
        // The mixer is painted into its own image first, in an inner scope, so its Graphics is
        // finished before the image is drawn from.
        juce::Image mixer (juce::Image::RGB, FeelAndLook::mixerWidth, FeelAndLook::mixerHeight, true);
        {
            juce::Graphics mg (mixer);
            feel.paintMixerBackground (mg);
        }
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // The 40 × 40 top-right corner is scaled to 160 × 160, four times. Low-quality resampling
        // keeps each source pixel a sharp 4 × 4 block.
        g.drawImage (mixer, 0, 0, 160, 160, FeelAndLook::mixerWidth - 40, 0, 40, 40);
    });
    sheet.addPainting (950, 358, "large tiled panel", [] (juce::Graphics& g)
    {
        // The drawing is clipped to the cell's own size, so the panel cannot paint past its 950 ×
        // 358 cell.
        g.reduceClipRegion (0, 0, 950, 358);
        feel.drawTiledPanelLarge (g, 0, 0);
    });
    sheet.newRow();
    sheet.addPainting (1028, 730, "page background 1028 x 730", [] (juce::Graphics& g)
    {
        g.reduceClipRegion (0, 0, 1028, 730);
        feel.fillTiledBackground (g, 0, 0, 1028, 730, juce::Colour (0xFF161616));
    });
}

void pictures (GallerySheet& sheet)
{
    sheet.addPainting (1054, 126, "category icons", [] (juce::Graphics& g)
    {
        // The 2108 × 252 source is drawn at half size.
        g.drawImage (lookImage (LookPicture::categoryIcons), 0, 0, 1054, 126, 0, 0, 2108, 252);
    });
    sheet.newRow();
    for (auto [column, row] : { std::pair { 0, 0 }, { 1, 1 }, { 4, 0 }, { 7, 0 }, { 13, 1 } })
        sheet.addPainting (212, 104, "display cell " + juce::String (column) + "," + juce::String (row), [column = column, row = row] (juce::Graphics& g)
        {
            g.drawImage (lookImage (LookPicture::displayStrip), 0, 0, 212, 104, 424 * column, 208 * row, 424, 208);
        });
    sheet.newRow();
    for (auto p : { LookPicture::drawbarA, LookPicture::drawbarB, LookPicture::drawbarC, LookPicture::faderTrack, LookPicture::faderCap,
                    LookPicture::scrollThumb, LookPicture::programTile, LookPicture::multiRowIcon, LookPicture::ledOff, LookPicture::ledOn,
                    LookPicture::linkIconOn, LookPicture::muteIconOn, LookPicture::smallButtonIdle, LookPicture::valuePlate })
    {
        const auto img = lookImage (p);
        // Each picture is shown at its own size and captioned with its name. The image is copied
        // into the painter.
        sheet.addPainting (img.getWidth(), img.getHeight(), lookPictureInfo (p).name, [img] (juce::Graphics& g) { g.drawImageAt (img, 0, 0); });
    }
    sheet.newRow();
    for (auto p : { LookPicture::displayFrame, LookPicture::pictureBox, LookPicture::programBox, LookPicture::octaveStrip, LookPicture::zoneStrip,
                    LookPicture::horizontalTrack, LookPicture::multiRowSelected })
    {
        const auto img = lookImage (p);
        sheet.addPainting (img.getWidth(), img.getHeight(), lookPictureInfo (p).name, [img] (juce::Graphics& g) { g.drawImageAt (img, 0, 0); });
    }
}

// Each registration runs while statics are set up and adds its group to the program's list. The
// program sorts the list by number, so these groups come out at 0, 1, 10, 20, 30 and 90.
GalleryRegistration lookGroup ("Look", 0, look);
GalleryRegistration backgroundGroup ("Page backgrounds", 1, pageBackgrounds);
GalleryRegistration buttonGroup ("Push buttons", 10, pushButtons);
GalleryRegistration labelGroup ("Labels and caption controls", 20, labelsAndCaptions);
GalleryRegistration dialGroup ("Step dial, wheels and meters", 30, dialsWheelsMeters);
GalleryRegistration pictureGroup ("Pictures for the lists, tiles and displays", 90, pictures);
} // namespace
