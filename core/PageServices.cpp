/*
 * Builds a range's menu from the object model, shows it through the UI seam, and turns the chosen
 * item back into a value for the caller.
 */
#include "core/PageServices.h"
#include "core/AsyncUi.h"
#include "core/ParameterMap.h"
#include "model/RN7Class.h"

void PageServices::showValueMenu (ValueTextCode valueTextCode, int minimum, int maximum, std::function<void (int)> onChosen)
{
    ui().showMenu (objects().valueMenu (valueTextCode, minimum, maximum), nullptr,
                   [done = std::move (onChosen)] (int itemId)
                   {
                       // An empty callback is allowed; the answer is then dropped.
                       if (done)
                           done (valueOfMenuAnswer (itemId));
                   });
}

void PageServices::showParameterValueMenu (int index, std::function<void (int)> onChosen)
{
    const auto& map = parameters();
    // The map's text code and limits make the menu match the parameter's own range.
    showValueMenu (map.getValueTextCode (index), map.getMinimum (index), map.getMaximum (index), std::move (onChosen));
}
