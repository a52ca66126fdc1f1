#include "ui/UncoveredRepaint.h"

namespace velmora::ui
{

namespace
{
    // Drop shadows of dialogs and menus reach this far past their windows.
    constexpr int kShadowMargin = 16;
}

void repaintUncoveredOnClose (juce::Component& view, juce::Component* window)
{
    if (window == nullptr)
        return;

    juce::Component::SafePointer<juce::Component> safeView (&view), safeWindow (window);
    const auto shownAt = window->getScreenBounds();

    // attachCallback ignores a component that is not modal (and deletes the
    // callback).
    juce::ModalComponentManager::getInstance()->attachCallback (
        window, juce::ModalCallbackFunction::create ([safeView, safeWindow, shownAt] (int)
        {
            auto* target = safeView.getComponent();
            if (target == nullptr)
                return;

            const auto screenArea = safeWindow != nullptr ? safeWindow->getScreenBounds() : shownAt;
            target->repaint (target->getLocalArea (nullptr, screenArea.expanded (kShadowMargin)));
        }));
}

juce::Component* topModalWindow()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent (0);
}

} // namespace velmora::ui
