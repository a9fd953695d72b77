#include "support/EditorFixture.h"
#include "support/WidgetDriver.h"

// The main window's side of the panels that no control of its own opens: the parameter-table
// view on the program page's kind 16, its close word, and the write panel on the view's kinds
// 20 and 21.
namespace
{
class WindowPanels : public ::testing::Test, public EditorFixture
{
protected:
    WindowPanels()
    {
        openLaterEditor();
        pump();
    }

    static juce::int64 word (int kind, int type, int channel, int value)
    {
        return ControlEvent::compose (kind, 0, type, channel, value).word;
    }

    // A word from the view, as the view posts it.
    void fromView (juce::int64 event)
    {
        auto* view = window().getVptView();
        ASSERT_NE (view, nullptr);
        view->events.add (event);
        view->sendChangeMessage();
        pump (10);
    }
};
} // namespace

TEST_F (WindowPanels, KindSixteenOpensTheViewOverTheContentAreaAndExitClosesIt)
{
    window().programSelectorEvent (word (eventkind::showVirtualParameters, 11, 5, 1));
    auto* view = window().getVptView();
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->isShown());
    EXPECT_EQ (view->getChannel(), 5);
    EXPECT_EQ (view->getBounds(), window().getContentArea());

    view->getButton (VinfoPclass::exitId).notifyListeners();
    pump (10);
    EXPECT_FALSE (view->isShown());
    EXPECT_FALSE (view->isVisible());
    EXPECT_TRUE (view->events.isEmpty());

    // Built once: the next kind 16 shows the same view again.
    window().programSelectorEvent (word (eventkind::showVirtualParameters, 11, 2, 1));
    EXPECT_EQ (window().getVptView(), view);
    EXPECT_TRUE (view->isShown());
    EXPECT_EQ (view->getChannel(), 2);

    // The entry editor's own word (kind 19) leaves everything as it is.
    fromView (word (VekCont::kindCommand, 0, 2, 0));
    EXPECT_TRUE (view->isShown());
    EXPECT_EQ (window().getWritePanel(), nullptr);
}

TEST_F (WindowPanels, KindsTwentyAndTwentyOneCloseTheViewAndOpenTheWritePanel)
{
    for (int kind : { eventkind::writeProgram, eventkind::writeObject })
    {
        SCOPED_TRACE (kind);
        window().programSelectorEvent (word (eventkind::showVirtualParameters, 11, 4, 1));
        fromView (word (kind, SelectorListType::programs, 4, 77));
        EXPECT_FALSE (window().getVptView()->isShown());
        auto* panel = window().getWritePanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->objectType, SelectorListType::programs);
        EXPECT_EQ (panel->channel, 4);
        EXPECT_EQ (panel->getMode(), kind);
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (panel->getBounds(), window().getLocalBounds());

        // CANCEL: the panel goes.
        panel->getButton (WriteSnd::cancelId).notifyListeners();
        EXPECT_TRUE (pumpUntil ([this] { return window().getWritePanel() == nullptr; }));
    }
}

TEST_F (WindowPanels, AWrittenMultiIsPlayedInMultiModeAndShownAmongTheUserMultis)
{
    services().setPlayingMode (1);
    window().showWriteDialog (true, SelectorListType::setups, 0, 0, WriteSnd::nameAndReadBack);
    auto* panel = window().getWritePanel();
    ASSERT_NE (panel, nullptr);
    panel->events.add (word (eventkind::written, SelectorListType::setups, 0, 4200));
    panel->sendChangeMessage();
    EXPECT_TRUE (pumpUntil ([this] { return window().getWritePanel() == nullptr; }));
    EXPECT_EQ (services().getPlayingMode(), 2);
    EXPECT_EQ (services().getParameterValue (paramindex::kPlayingMode), 2);

    // A written program leaves the mode as it is.
    services().setPlayingMode (1);
    window().showWriteDialog (true, SelectorListType::programs, 0, 1, WriteSnd::nameAndReadBack);
    panel = window().getWritePanel();
    panel->events.add (word (eventkind::written, SelectorListType::programs, 0, 4101));
    panel->sendChangeMessage();
    EXPECT_TRUE (pumpUntil ([this] { return window().getWritePanel() == nullptr; }));
    EXPECT_EQ (services().getPlayingMode(), 1);
}
