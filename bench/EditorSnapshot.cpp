// velmora_snapshot: renders the whole editor into a PNG file as it looks in
// use: a factory preset loaded, the programme signal running through
// processBlock at 48 kHz and the editor's frames ticking over it for a few
// seconds, then one paint with JUCE's software renderer at the chosen scale.
//
//   velmora_snapshot [--scale 1] [--preset "Crunchy Mids"] [--band 3] [--seconds 3] [--silent] out.png
//
// (the defaults shown). --preset Init resets to the "Init" state; --silent
// feeds silence instead of the programme signal.
//
// --band selects a band as a click on its tower would (the orbit shows the
// selected band).
//
// It needs an X display for JUCE's desktop (xvfb-run on a machine without one).

#include "bench/EditorHarness.h"
#include "presets/PresetManager.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
struct Options
{
    float scale = 1.0f;
    juce::String preset = "Crunchy Mids";
    double seconds = 3.0;
    int band = 3;
    bool silent = false;
    juce::File output;
};

int usage (const char* message)
{
    std::cerr << message << "\n"
              << "usage: velmora_snapshot [--scale 0.5..2] [--preset NAME|Init] [--band 1..5] [--seconds S] [--silent] OUTPUT.png\n";
    return 2;
}

bool parse (const juce::StringArray& args, Options& options, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--scale" && hasValue)
            options.scale = args[++i].getFloatValue();
        else if (arg == "--preset" && hasValue)
            options.preset = args[++i];
        else if (arg == "--band" && hasValue)
            options.band = args[++i].getIntValue();
        else if (arg == "--seconds" && hasValue)
            options.seconds = args[++i].getDoubleValue();
        else if (arg == "--silent")
            options.silent = true;
        else if (! arg.startsWith ("--") && options.output == juce::File())
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        else
        {
            error = "unknown or incomplete argument: " + arg;
            return false;
        }
    }
    if (options.output == juce::File())
        error = "no output file given";
    else if (! (options.scale >= 0.5f && options.scale <= 2.0f))
        error = "the scale must lie between 0.5 and 2";
    else if (options.band < 1 || options.band > 5)
        error = "the band must be 1 to 5";
    else if (! (options.seconds >= 0.0 && options.seconds <= 600.0))
        error = "the seconds must lie between 0 and 600";
    return error.isEmpty();
}

int findFactoryPreset (const velmora::PresetManager& presets, const juce::String& name)
{
    const auto& list = presets.getPresets();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].isFactory && list[i].name == name)
            return (int) i;
    return -1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    juce::String error;
    if (! parse (args, options, error))
        return usage (error.toRawUTF8());

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    velmora::bench::EditorHarness harness;

    auto& presets = *harness.getProcessor().presetManager;
    if (options.preset == "Init")
    {
        presets.loadInit();
    }
    else
    {
        const int index = findFactoryPreset (presets, options.preset);
        if (index < 0)
        {
            std::cerr << "no factory preset named \"" << options.preset << "\"\n";
            return 1;
        }
        presets.loadPreset (index);
    }

    harness.openEditor (options.scale);
    harness.getEditor().getMainView().selectBand (options.band - 1);
    const int frames = juce::roundToInt (options.seconds / velmora::bench::EditorHarness::kFrameSeconds);
    for (int i = 0; i < frames; ++i)
        harness.frameWithAudio (options.silent);

    harness.getPeer().paintAll();
    const auto image = harness.snapshot();

    options.output.deleteFile();
    juce::FileOutputStream out (options.output);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "could not write " << options.output.getFullPathName() << "\n";
        return 1;
    }
    out.flush();
    std::cout << options.output.getFullPathName() << ": " << image.getWidth() << " x " << image.getHeight()
              << ", preset \"" << presets.getCurrentName() << "\", band " << options.band << ", scale "
              << options.scale << "\n";
    return 0;
}
