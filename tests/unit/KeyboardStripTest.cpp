/*
 * Checks where setKeyboardBounds puts the keyboard strip and its children, how a drag from the
 * handle bar moves it, which cursor shows over it, and that painting reaches its edges. The
 * fixture's simulated services back the strip. Each test starts from the constructor's placement:
 * top 558, width 996, height 172. The drag helper relies on that placement to turn a wanted top
 * into a pointer position.
 */
#include "panels/KeyboardStrip.h"
#include "support/SimStateFixture.h"
#include "support/WidgetDriver.h"

using namespace WidgetDriver;

namespace
{
// The strip as the window builds and places it at start-up.
class KeyboardStripTest : public SimStateFixture
{
protected:
    KeyboardStripTest()
    {
        strip = std::make_unique<KeyBrd> (*services);
        // setKeyboardBounds takes top, width and height; the x of 16 that the tests expect is
        // chosen by the strip itself.
        strip->setKeyboardBounds (558, 996, 172);
    }

    // A drag by the handle bar from y 10 that would move the strip's top to 'top'.
    void dragTopTo (int top)
    {
        press (*strip, 300.0f, 10.0f);
        // The drag's y is relative to the strip, so the pointer moves by the wanted top minus the
        // current one. From 558 to 300 it goes from 10 to 10 + 300 - 558 = -248.
        drag (*strip, 300.0f, (float) (10 + top - strip->getY()));
    }

    std::unique_ptr<KeyBrd> strip;
};
} // namespace

TEST_F (KeyboardStripTest, ChildrenSitAtTheirPlacesAndTheOctaveSelectorIsCentred)
{
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (16, 558, 996, 172));
    EXPECT_EQ (strip->getVelocityIndicator().getBounds(), juce::Rectangle<int> (15, 32, 70, 120));
    // The keyboard is the strip width less 210: 996 gives 786.
    EXPECT_EQ (strip->getKeyboard().getBounds(), juce::Rectangle<int> (180, 20, 996 - 210, 156));
    EXPECT_EQ (strip->getPitchWheel().getBounds(), juce::Rectangle<int> (86, 45, 31, 112));
    EXPECT_EQ (strip->getModWheel().getBounds(), juce::Rectangle<int> (136, 45, 31, 112));
    // The selector's x of 404 is (996 - 188) / 2, which centres its 188 pixels in the strip.
    EXPECT_EQ (strip->getOctaveSelector().getBounds(), juce::Rectangle<int> (404, 7, 188, 11));
    EXPECT_EQ (strip->getPitchWheel().getValue(), 64);
    EXPECT_EQ (strip->getModWheel().getValue(), 0);
    EXPECT_EQ (strip->getVelocityIndicator().getVelocity(), services->getKeyboardVelocity());
    EXPECT_EQ (strip->getOctaveSelector().getLowNote(), 12 * services->getKeyboardOctave());

    // A new width alone re-centres the selector and resizes the keyboard, with no other call.
    strip->setKeyboardBounds (600, 700, 172);
    EXPECT_EQ (strip->getOctaveSelector().getX(), (700 - 188) / 2);
    EXPECT_EQ (strip->getKeyboard().getWidth(), 700 - 210);
}

TEST_F (KeyboardStripTest, ANarrowStripKeepsTheKeyboardAsItWas)
{
    const auto before = strip->getKeyboard().getBounds();
    // At width 280 the keyboard would be 280 - 210 = 70 wide, so the strip leaves it as it was.
    // The strip still resizes itself and re-centres the selector. One pixel more gives 71, and the
    // keyboard follows.
    strip->setKeyboardBounds (558, 280, 172);
    EXPECT_EQ (strip->getKeyboard().getBounds(), before);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (16, 558, 280, 172));
    EXPECT_EQ (strip->getOctaveSelector().getX(), (280 - 188) / 2);
    strip->setKeyboardBounds (558, 281, 172);
    EXPECT_EQ (strip->getKeyboard().getBounds(), juce::Rectangle<int> (180, 20, 71, 156));
}

TEST_F (KeyboardStripTest, OnlyTheHandleBarStartsADrag)
{
    // The handle bar ends at row 19: a press at 19 starts a drag and one at 20 does not. The drag
    // that follows the second press leaves the strip at 558.
    press (*strip, 300.0f, 19.0f);
    EXPECT_TRUE (strip->isDragging());
    press (*strip, 300.0f, 20.0f);
    EXPECT_FALSE (strip->isDragging());
    drag (*strip, 300.0f, -200.0f);
    EXPECT_EQ (strip->getY(), 558);
}

TEST_F (KeyboardStripTest, DragsStopAtTheTabBarAndBeyond680ParkBelowTheWindow)
{
    struct Case { int wanted, top; };
    // Tops below 64 stop at 64, the tab bar. Tops up to 680 are kept, and any wanted top above 680
    // parks the strip at 730. x and height stay 16 and 172 in every case, and the strip rectangle
    // follows the top.
    for (auto c : { Case { 300, 300 }, Case { 64, 64 }, Case { 10, 64 }, Case { -500, 64 }, Case { 680, 680 },
                    Case { 681, 730 }, Case { 900, 730 } })
    {
        dragTopTo (c.wanted);
        EXPECT_EQ (strip->getY(), c.top) << c.wanted;
        EXPECT_EQ (strip->getX(), 16);
        EXPECT_EQ (strip->getHeight(), 172);
        EXPECT_EQ ((int) strip->getStripRectangle().getY(), c.top);
    }
    // Parked below a 730-pixel window the strip stays there through a change of scale; the
    // window's next placing of the shown strip brings it back.
    strip->setScale (1.0f);
    EXPECT_EQ (strip->getY(), 730);
    // 730 - 172 is 558, the top the window gives the shown strip.
    strip->setKeyboardBounds (730 - 172, 996, 172);
    EXPECT_EQ (strip->getY(), 558);
}

TEST_F (KeyboardStripTest, TheCursorTellsWhereTheStripCanBeDragged)
{
    struct Case { float x, y; juce::MouseCursor::StandardCursorType cursor; };
    // On row 11 the resize cursor shows at x 9 but not at x 15, so the drag area is not a plain
    // full-width band; the cases pin its edges.
    for (auto c : { Case { 300.0f, 10.0f, juce::MouseCursor::UpDownResizeCursor }, Case { 300.0f, 19.0f, juce::MouseCursor::UpDownResizeCursor },
                    Case { 300.0f, 20.0f, juce::MouseCursor::NormalCursor }, Case { 15.0f, 11.0f, juce::MouseCursor::NormalCursor },
                    Case { 9.0f, 11.0f, juce::MouseCursor::UpDownResizeCursor } })
    {
        move (*strip, c.x, c.y);
        EXPECT_TRUE (strip->getMouseCursor() == c.cursor) << c.x << "," << c.y;
    }
}

TEST_F (KeyboardStripTest, PaintsHandleBarAndWheelWellsUnderTheSanitizers)
{
    // The widths are the placed one, a wider strip, and one too narrow to resize the keyboard.
    for (int width : { 996, 1201, 280 })
    {
        strip->setKeyboardBounds (558, width, 172);
        const auto image = paintToImage (*strip);
        const auto fill = juce::Colour (0xFF111111);
        // Each sample must differ from the background fill: the handle bar just right of the
        // centre, and the wheel well's mark at 124,101. The bottom-right corner must also be fully
        // opaque.
        EXPECT_NE (image.getPixelAt (width / 2 + 5, 4), fill) << width;   // the handle bar
        EXPECT_NE (image.getPixelAt (124, 101), fill) << width;           // the wheel well's middle mark
        EXPECT_EQ (image.getPixelAt (width - 3, 170).getAlpha(), 255) << width;
    }
}
