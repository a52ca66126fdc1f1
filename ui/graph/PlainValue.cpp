/*
 * Converts between plain units and the normalised form through the parameter's own range, snapping
 * to a legal value before a write.
 */
#include "ui/graph/PlainValue.h"

namespace velmora::ui
{

float plainValue (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

void setPlainValue (juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (range.snapToLegalValue (value)));
}

} // namespace velmora::ui
