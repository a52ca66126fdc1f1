// Several threads work one processor at once, for about two seconds: a host
// audio thread processes (and now and then bypasses) blocks, a host thread
// saves the state over and over, another restores saved and damaged states,
// and the message thread (this test's main thread, dispatching its queue)
// switches and copies the A/B slots and loads presets that a fourth thread
// asks for. Under ThreadSanitizer no data race may be reported; in any build
// no parameter may leave its range and the audio must stay finite.

#include "plugin/VelmoraProcessor.h"
#include "presets/PresetManager.h"
#include "tests/robustness/ProcessorSetup.h"
#include "tests/robustness/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace juce
{
// The message loop's single step (juce_events, Linux): dispatches one pending
// message, or returns false at once when there is none.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velmora::robustness
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr auto kRunTime = std::chrono::milliseconds (2000);

juce::MemoryBlock toBinary (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

juce::XmlElement* addParam (juce::XmlElement& params, const char* id, const juce::String& value)
{
    auto* p = params.createNewChildElement ("PARAM");
    p->setAttribute ("id", id);
    p->setAttribute ("value", value);
    return p;
}

// States a host or a damaged project could hand over: out-of-range, textual,
// non-finite, repeated and unknown entries, monitors switched on, a bare tree.
std::vector<juce::MemoryBlock> makeSeedStates()
{
    std::vector<juce::MemoryBlock> seeds;

    juce::XmlElement wild ("VelmoraState");
    wild.setAttribute ("version", 1);
    wild.setAttribute ("uiScale11", 1.5);
    wild.setAttribute ("preset", "Seed");
    auto* params = wild.createNewChildElement ("PARAMS");
    addParam (*params, "mix", "1e9");
    addParam (*params, "mix", "-40");
    addParam (*params, "b1_freq", "-5");
    addParam (*params, "b2_gain", "nan");
    addParam (*params, "b3_q", "abc");
    addParam (*params, "b4_gain", " 12.5 ");
    addParam (*params, "b5_type", "77");
    addParam (*params, "b1_channel", "-3");
    addParam (*params, "quality", "2");
    addParam (*params, "b2_solo", "1");
    addParam (*params, "b3_listen", "1");
    addParam (*params, "input_gain", "inf");
    addParam (*params, "no_such_parameter", "3");
    seeds.push_back (toBinary (wild));

    juce::XmlElement bare ("PARAMS");
    bare.setAttribute ("preset_name", "Bare");
    addParam (bare, "quality", "0");
    addParam (bare, "b1_gain", "18");
    addParam (bare, "b1_type", "7");
    addParam (bare, "air_high", "100");
    seeds.push_back (toBinary (bare));

    juce::XmlElement extreme ("VelmoraState");
    auto* p2 = extreme.createNewChildElement ("PARAMS");
    for (int b = 1; b <= 5; ++b)
    {
        const juce::String prefix = "b" + juce::String (b) + "_";
        addParam (*p2, (prefix + "gain").toRawUTF8(), "-1e30");
        addParam (*p2, (prefix + "freq").toRawUTF8(), "1e30");
        addParam (*p2, (prefix + "q").toRawUTF8(), "0");
    }
    addParam (*p2, "quality", "1");
    seeds.push_back (toBinary (extreme));

    seeds.emplace_back ("not a state at all", 18);
    return seeds;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

TEST (StateRace, ProcessingSavingRestoringSlotsAndPresetsAtOnce)
{
    TemporaryHome home;
    auto processor = std::make_unique<VelmoraProcessor>();
    setPlainValue (processor->apvts, "b3_gain", 9.0f);
    processor->prepareToPlay (kRate, kBlock);

    const auto seeds = makeSeedStates();
    std::mutex poolMutex; // the test's own hand-over of saved states
    std::vector<juce::MemoryBlock> pool (seeds.begin(), seeds.end());

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, saves { 0 }, restores { 0 }, presetLoads { 0 };
    std::atomic<int> pendingLoads { 0 };
    std::atomic<bool> audioFinite { true }, savesReadable { true };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        long long position = 0;
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kBlock; ++i)
                    buffer.setSample (c, i, 0.3f * (float) std::sin (0.13 * (double) (position + i)));
            position += kBlock;
            if (blocks.load() % 16 == 15)
                processor->processBlockBypassed (buffer, midi);
            else
                processor->processBlock (buffer, midi);
            if (! allFinite (buffer))
                audioFinite = false;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    std::thread saver ([&] {
        while (! stop.load())
        {
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
            if (xml == nullptr || ! xml->hasTagName ("VelmoraState"))
                savesReadable = false;
            {
                const std::lock_guard<std::mutex> lock (poolMutex);
                if (pool.size() < 16)
                    pool.push_back (std::move (state));
                else
                    pool[(size_t) (saves.load() % 16)] = std::move (state);
            }
            ++saves;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    std::thread restorer ([&] {
        int next = 0;
        while (! stop.load())
        {
            juce::MemoryBlock state;
            {
                const std::lock_guard<std::mutex> lock (poolMutex);
                state = pool[(size_t) (next++ % (int) pool.size())];
            }
            processor->setStateInformation (state.getData(), (int) state.getSize());
            ++restores;
            std::this_thread::sleep_for (std::chrono::microseconds (700));
        }
    });

    // Preset loads belong to the message thread: this thread only asks for them.
    std::thread presets ([&] {
        int next = 0;
        while (! stop.load())
        {
            if (pendingLoads.load() < 4)
            {
                ++pendingLoads;
                const int which = next++;
                juce::MessageManager::callAsync ([&, which] {
                    auto& manager = *processor->presetManager;
                    const int count = (int) manager.getPresets().size();
                    if (which % 5 == 4)
                        manager.loadInit();
                    else if (which % 5 == 3)
                        manager.loadNext();
                    else if (count > 0)
                        manager.loadPreset ((which * 7) % count);
                    ++presetLoads;
                    --pendingLoads;
                });
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    juce::String firstViolation;
    int slotOperations = 0;
    const auto end = std::chrono::steady_clock::now() + kRunTime;
    auto nextSlotOperation = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        if (std::chrono::steady_clock::now() >= nextSlotOperation)
        {
            if (slotOperations % 3 == 2)
                processor->copySlot();
            else
                processor->switchSlot();
            ++slotOperations;
            nextSlotOperation += std::chrono::milliseconds (3);
        }
        if (firstViolation.isEmpty())
            firstViolation = describeParametersOutOfRange (*processor);
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    stop = true;
    audio.join();
    saver.join();
    restorer.join();
    presets.join();
    for (int i = 0; i < 2000 && pendingLoads.load() > 0; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}

    EXPECT_EQ (firstViolation, juce::String());
    EXPECT_EQ (describeParametersOutOfRange (*processor), juce::String());
    EXPECT_TRUE (audioFinite.load());
    EXPECT_TRUE (savesReadable.load());
    EXPECT_EQ (pendingLoads.load(), 0);
    // The run must really have overlapped all the work.
    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (saves.load(), 100);
    EXPECT_GT (restores.load(), 50);
    EXPECT_GT (presetLoads.load(), 50);
    EXPECT_GT (slotOperations, 50);

    // Once the threads are gone, a save restored on the message thread still
    // leaves every parameter in range.
    juce::MemoryBlock finalState;
    processor->getStateInformation (finalState);
    processor->setStateInformation (finalState.getData(), (int) finalState.getSize());
    EXPECT_EQ (describeParametersOutOfRange (*processor), juce::String());

    processor->releaseResources();
    processor.reset();
}

} // namespace
} // namespace velmora::robustness
