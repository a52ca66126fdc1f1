#pragma once

// Records what the host would see of the editor's parameter changes: for
// every parameter of a processor, the gesture begins, the value changes and
// the gesture ends, in order.
//
//     GestureRecorder recorder (processor);
//     ... drive a control ...
//     EXPECT_EQ (recorder.log ("mix"), "bvve");    // one gesture, two values
//     EXPECT_EQ (recorder.of ("mix").gestures(), 1);
//     EXPECT_TRUE (recorder.allGesturesClosed());
//
// The log has one letter per event: 'b' begin, 'v' value, 'e' end. Values
// sent outside any gesture show as 'v' without a 'b' in front. Listens from
// construction to destruction; message thread only (the tests' thread).

#include <juce_audio_processors/juce_audio_processors.h>

#include <limits>
#include <map>
#include <vector>

namespace velmora::test
{

class GestureRecorder : public juce::AudioProcessorParameter::Listener
{
public:
    struct Record
    {
        int begins = 0;
        int values = 0;
        int ends = 0;
        int valuesOutsideGesture = 0; // value changes with no gesture open
        int unmatchedEnds = 0;        // ends with no gesture open
        int nestedBegins = 0;         // begins while a gesture was already open
        bool open = false;            // a gesture is open now
        juce::String log;             // "bvve..."
        std::vector<float> normalisedValues;

        // Complete gestures: begin and end pairs.
        int gestures() const { return juce::jmin (begins, ends); }
        // Every begin ended once, and nothing outside a gesture.
        bool balanced() const
        {
            return ! open && begins == ends && valuesOutsideGesture == 0 && unmatchedEnds == 0
                   && nestedBegins == 0;
        }
    };

    explicit GestureRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    // The record of a parameter by id (an empty record when nothing happened).
    const Record& of (const juce::String& parameterId) const
    {
        static const Record none;
        const auto it = records.find (parameterId);
        return it != records.end() ? it->second : none;
    }

    juce::String log (const juce::String& parameterId) const { return of (parameterId).log; }

    // The plain value last sent to a parameter, or NaN when none was sent.
    float lastPlainValue (const juce::String& parameterId) const
    {
        const auto& record = of (parameterId);
        auto* parameter = findParameter (parameterId);
        if (record.normalisedValues.empty() || parameter == nullptr)
            return std::numeric_limits<float>::quiet_NaN();
        return parameter->convertFrom0to1 (record.normalisedValues.back());
    }

    // Ids of every parameter that saw any event, in id order.
    juce::StringArray touchedParameters() const
    {
        juce::StringArray ids;
        for (const auto& entry : records)
            ids.add (entry.first);
        return ids;
    }

    int totalBegins() const { return sum (&Record::begins); }
    int totalValues() const { return sum (&Record::values); }
    int totalEnds() const { return sum (&Record::ends); }

    // No gesture left open anywhere and every event inside a gesture.
    bool allGesturesClosed() const
    {
        for (const auto& entry : records)
            if (! entry.second.balanced())
                return false;
        return true;
    }

    void clear() { records.clear(); }

    // juce::AudioProcessorParameter::Listener
    void parameterValueChanged (int parameterIndex, float newValue) override
    {
        auto& record = recordFor (parameterIndex);
        ++record.values;
        if (! record.open)
            ++record.valuesOutsideGesture;
        record.log << "v";
        record.normalisedValues.push_back (newValue);
    }

    void parameterGestureChanged (int parameterIndex, bool starting) override
    {
        auto& record = recordFor (parameterIndex);
        if (starting)
        {
            ++record.begins;
            if (record.open)
                ++record.nestedBegins;
            record.open = true;
            record.log << "b";
        }
        else
        {
            ++record.ends;
            if (! record.open)
                ++record.unmatchedEnds;
            record.open = false;
            record.log << "e";
        }
    }

private:
    Record& recordFor (int parameterIndex)
    {
        const auto& parameters = processor.getParameters();
        juce::String id ("#" + juce::String (parameterIndex));
        if (juce::isPositiveAndBelow (parameterIndex, parameters.size()))
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[parameterIndex]))
                id = withId->paramID;
        return records[id];
    }

    juce::RangedAudioParameter* findParameter (const juce::String& parameterId) const
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->paramID == parameterId)
                    return ranged;
        return nullptr;
    }

    int sum (int Record::*field) const
    {
        int total = 0;
        for (const auto& entry : records)
            total += entry.second.*field;
        return total;
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, Record> records;

    JUCE_DECLARE_NON_COPYABLE (GestureRecorder)
};

} // namespace velmora::test
