#include "ui/MainView.h"

#include "plugin/Parameters.h"
#include "plugin/VelmoraProcessor.h"
#include "presets/PresetManager.h"
#include "ui/EditorSettings.h"
#include "ui/SizeMenu.h"
#include "ui/Theme.h"
#include "ui/UncoveredRepaint.h"
#include "ui/bands/TowerGlow.h"
#include "ui/controls/KeyboardFocus.h"

#include <cmath>

namespace velmora::ui
{

namespace
{
    constexpr int kHeaderX = 16, kHeaderY = 10, kHeaderW = 1168, kHeaderH = 40;
    constexpr int kGraphX = 16, kGraphY = 58, kGraphW = 1168, kGraphH = 382;
    constexpr int kOrbitX = kGraphX + 12, kOrbitY = kGraphY + 36;
    constexpr int kTowerX = 16, kTowerPitch = 194, kTowerY = 448, kTowerW = 186, kTowerH = 388;
    constexpr int kAirX = kTowerX + MainView::kNumBands * kTowerPitch; // 986
    constexpr int kAirW = 1184 - kAirX;                                 // 198
    constexpr int kBarX = 16, kBarY = 844, kBarW = 1168, kBarH = 46;

    // Meter targets: out-of-range values are clamped, NaN reads as 0 and
    // +inf as the upper bound.
    float clampTarget (float value, float upper)
    {
        if (std::isnan (value))
            return 0.0f;
        return juce::jlimit (0.0f, upper, value);
    }

    float plainValue (const juce::RangedAudioParameter* parameter)
    {
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
    }
}

//==============================================================================
MainView::MainView (VelmoraProcessor& p) : processor (p), eqGraph (p), airTower (p.apvts), bottomBar (p)
{
    refuseKeyboardFocus (*this);
    auto& store = processor.apvts;
    driveModeParam = store.getParameter (params::id::driveMode);

    for (int i = 0; i < kNumBands; ++i)
    {
        gainParams[i] = store.getParameter (params::bandId (i, params::field::gain));
        typeParams[i] = store.getParameter (params::bandId (i, params::field::type));
        onParams[i]   = store.getParameter (params::bandId (i, params::field::on));

        towers[i] = std::make_unique<BandTower> (processor.apvts, i);
        towers[i]->onSelect = [this] (int band) { selectBand (band); };
        addAndMakeVisible (*towers[i]);
    }

    addAndMakeVisible (header);
    addAndMakeVisible (eqGraph);
    addAndMakeVisible (airTower);
    addAndMakeVisible (bottomBar);
    addAndMakeVisible (orbit);

    // The orbit starts expanded without a size; a stored collapsed state goes
    // through its own size rule, and an expanded one is given its size here,
    // otherwise it would stay 0 x 0 and never show.
    const bool storedCollapsed = loadUiSettingBool ("orbitCollapsed", false);
    orbit.setCollapsed (storedCollapsed);
    if (! storedCollapsed)
        orbit.setSize (kOrbitExpandedWidth, kOrbitExpandedHeight);

    orbit.onCollapsedChanged = [] (bool collapsed) { storeUiSetting ("orbitCollapsed", collapsed); };
    eqGraph.onBandSelect = [this] (int band) { selectBand (band); };
    header.onMenu = [this] (juce::Rectangle<int> area) { showMainMenu (area); };
    header.onSave = [this] { showSaveDialog(); };
    header.onScale = [this] (float scale)
    {
        if (onScaleChange)
            onScaleChange (scale);
    };

    setOpaque (true);
    setSize (kWidth, kHeight);

    towers[0]->setSelected (true);
    refreshBands();
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (kTimerIntervalMs);
}

MainView::~MainView()
{
    stopTimer();

    if (auto* dialog = saveDialog.getComponent())
        delete dialog;
}

//==============================================================================
void MainView::paint (juce::Graphics& g)
{
    // The backdrop and the glow change only with the selection and the
    // scale: kept as one picture at the device scale, of which each paint
    // covers only its clip.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    backdrop.draw (g, getLocalBounds(), selectedBand, [this] (juce::Graphics& layer) { paintBackdrop (layer); });
}

void MainView::paintBackdrop (juce::Graphics& g)
{
    theme::fillBackdrop (g, getLocalBounds().toFloat(), 0.0f);

    drawTowerGlow (g, towers[selectedBand]->getBounds().toFloat(), theme::bandColour (selectedBand));
}

void MainView::resized()
{
    header.setBounds (kHeaderX, kHeaderY, kHeaderW, kHeaderH);
    eqGraph.setBounds (kGraphX, kGraphY, kGraphW, kGraphH);
    orbit.setTopLeftPosition (kOrbitX, kOrbitY);

    for (int i = 0; i < kNumBands; ++i)
        towers[i]->setBounds (kTowerX + kTowerPitch * i, kTowerY, kTowerW, kTowerH);

    airTower.setBounds (kAirX, kTowerY, kAirW, kTowerH);
    bottomBar.setBounds (kBarX, kBarY, kBarW, kBarH);
}

//==============================================================================
float MainView::advanceClock (double nowMs)
{
    const auto dt = (float) juce::jlimit (0.001, 0.1, (nowMs - lastTickMs) * 0.001);
    lastTickMs = nowMs;
    return dt;
}

void MainView::timerCallback()
{
    tick (advanceClock (juce::Time::getMillisecondCounterHiRes()));
}

void MainView::tick (float dt)
{
    // The graph first: the band displays copy its heat and activity.
    eqGraph.tick (dt);
    refreshBands();

    const int driveMode = juce::roundToInt (plainValue (driveModeParam));

    for (int i = 0; i < kNumBands; ++i)
        towers[i]->tick (bands[i], harmonicDisplayGain (driveMode, plainValue (gainParams[i])), dt);

    airTower.tick (processor.meters.airLevel.load (std::memory_order_relaxed), dt);
    header.refresh();
}

void MainView::smoothReadout (float& value, float target)
{
    value += (target - value) * (target > value ? 0.5f : 0.15f);
    if (std::abs (value) < 1.0e-6f)
        value = 0.0f;
}

void MainView::refreshBands()
{
    auto& meters = processor.meters;

    for (int i = 0; i < kNumBands; ++i)
    {
        auto& band = bands[i];

        float harmonicSum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            smoothReadout (band.harmonics[k], clampTarget (meters.harmonicRatio[i][k].load (std::memory_order_relaxed), 4.0f));
            harmonicSum += band.harmonics[k];
        }

        smoothReadout (band.thd, clampTarget (meters.bandThd[i].load (std::memory_order_relaxed), 999.0f));

        // The balance only moves while the band makes harmonics; a silent band
        // keeps its last balance rather than sliding back to neutral.
        const float balance = meters.evenOddBalance[i].load (std::memory_order_relaxed);
        if (std::isfinite (balance) && (band.thd > 0.005f || harmonicSum > 1.0e-5f))
            band.evenOdd += (juce::jlimit (0.0f, 1.0f, balance) - band.evenOdd) * 0.25f;

        band.heat = eqGraph.bandHeat[i];
        band.levelMeter = eqGraph.bandActivity[i].meter;
        band.level = eqGraph.bandActivity[i].level;
    }

    const int type = juce::roundToInt (plainValue (typeParams[selectedBand]));
    const bool on = onParams[selectedBand] != nullptr && onParams[selectedBand]->getValue() > 0.5f;
    orbit.setData (selectedBand, type, on, bands[selectedBand]);
}

//==============================================================================
void MainView::selectBand (int band)
{
    const int index = band < 0 ? 0 : juce::jmin (band, kNumBands - 1);
    if (index == selectedBand)
        return;

    repaint (getGlowArea (selectedBand));
    towers[selectedBand]->setSelected (false);
    selectedBand = index;
    towers[selectedBand]->setSelected (true);
    repaint (getGlowArea (selectedBand));

    eqGraph.setSelectedBand (index);
    refreshBands();
}

juce::Rectangle<int> MainView::getGlowArea (int band) const
{
    const auto tower = towers[juce::jlimit (0, kNumBands - 1, band)]->getBounds();
    return { tower.getX() - 14, tower.getY() - 14,
             juce::jmax (0, tower.getWidth() + 28), juce::jmax (0, tower.getHeight() + 34) };
}

void MainView::setUiScale (float scale)
{
    uiScale = scale;
    header.setUiScale (scale);
}

//==============================================================================
juce::PopupMenu MainView::buildMainMenu()
{
    juce::PopupMenu sizes;
    const int shownPercent = juce::roundToInt (uiScale * 100.0f);
    for (const int percent : sizeMenuPercents)
        sizes.addItem (menuSizeBase + percent, juce::String (percent) + " %", true,
                       std::abs (percent - shownPercent) < 3);

    const bool slotA = processor.activeSlot == 0;

    juce::PopupMenu menu;
    menu.addSectionHeader ("Velmora");
    menu.addItem (menuSavePreset, "Save preset...");
    menu.addItem (menuInitPreset, "Init preset");
    menu.addItem (menuShowPresetFolder, "Show user presets folder");
    menu.addSeparator();
    menu.addItem (menuSwitchSlot, slotA ? "Switch to B" : "Switch to A");
    menu.addItem (menuCopySlot, slotA ? "Copy A to B" : "Copy B to A");
    menu.addSeparator();
    menu.addItem (menuToggleOrbit, "Show Harmonic Orbit", true, ! orbit.isCollapsed());
    menu.addSubMenu ("UI Size", sizes);
    return menu;
}

void MainView::showMainMenu (juce::Rectangle<int> screenArea)
{
    auto menu = buildMainMenu();
    menu.setLookAndFeel (&getLookAndFeel());

    juce::Component::SafePointer<MainView> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withTargetScreenArea (screenArea)
                            .withMinimumWidth (200),
                        [safeThis] (int id) { handleMainMenuResult (safeThis, id); });
    repaintUncoveredOnClose (*this, topModalWindow());
}

void MainView::handleMainMenuResult (juce::Component::SafePointer<MainView> view, int id)
{
    if (view == nullptr || id == 0)
        return;

    auto& self = *view;
    auto* presets = self.processor.presetManager.get();

    switch (id)
    {
        case menuSavePreset:
            self.showSaveDialog();
            break;

        case menuInitPreset:
            if (presets != nullptr)
                presets->loadInit();
            break;

        case menuCopySlot:
            self.processor.copySlot();
            break;

        case menuSwitchSlot:
            self.processor.switchSlot();
            break;

        case menuShowPresetFolder:
            // Opens the folder through an argument list, never a shell string.
            PresetManager::showUserPresetFolder();
            break;

        case menuToggleOrbit:
            // The orbit does not report a change made from here, so the menu
            // stores the setting itself.
            self.orbit.setCollapsed (! self.orbit.isCollapsed());
            storeUiSetting ("orbitCollapsed", self.orbit.isCollapsed());
            break;

        default:
            if (id > menuSizeBase && self.onScaleChange)
                self.onScaleChange ((float) (id - menuSizeBase) / 100.0f);
            break;
    }

    // The dialog or the resize may have gone through the view; only refresh a
    // header that still exists.
    if (view != nullptr)
        view->header.refresh();
}

void MainView::showSaveDialog()
{
    if (auto* open = saveDialog.getComponent())
    {
        open->toFront (true);
        focusNameField (*open);
        return;
    }

    auto* dialog = new juce::AlertWindow ("Save Preset", "Name your preset",
                                          juce::MessageBoxIconType::NoIcon, this);
    dialog->setLookAndFeel (&getLookAndFeel());

    juce::String initialName;
    if (auto* presets = processor.presetManager.get())
    {
        initialName = presets->getCurrentName();
        if (initialName == "Init")
            initialName = {};
    }

    dialog->addTextEditor ("name", {}, "Name", false);
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto& field = *dialog->getTextEditor ("name");
    // Set without a change message: the pending message of a text set with
    // one would put this text back over whatever is typed before the message
    // loop next runs.
    field.setText (initialName, false);
    // The window hands the focus it takes to its first focusable child in
    // focus order, which would be the "Save" button (the alert window ranks
    // its buttons first): typing would go nowhere and Return would save
    // under the offered name. Ranked with the buttons, the field comes first
    // as it sits above them, and takes the focus (selecting its text, as
    // the alert window's fields do on focus) when the modal state begins,
    // and again whenever the window gets the display's focus without a
    // focused child (a window manager may map it only after this returns).
    field.setExplicitFocusOrder (1);
    saveDialog = dialog;

    juce::Component::SafePointer<MainView> safeThis (this);
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([safeThis] (int result)
                                                                  { handleSaveDialogResult (safeThis, result); }),
                             true);
    repaintUncoveredOnClose (*this, dialog);
}

void MainView::focusNameField (juce::AlertWindow& dialog)
{
    // Also when the focus is on a button of the dialog or the caret has
    // moved: typing replaces the whole name, and Return (which the field
    // leaves to the window) saves under what was typed.
    if (auto* field = dialog.getTextEditor ("name"))
    {
        field->grabKeyboardFocus();
        field->selectAll();
    }
}

void MainView::handleSaveDialogResult (juce::Component::SafePointer<MainView> view, int result)
{
    if (view == nullptr || view->saveDialog == nullptr || result != 1)
        return;

    const auto name = view->saveDialog->getTextEditorContents ("name").trim();
    if (name.isEmpty())
        return;

    auto* presets = view->processor.presetManager.get();
    const bool ok = presets != nullptr && presets->saveUserPreset (name);

    if (ok)
    {
        view->header.refresh();
    }
    else
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "Save Preset", "Could not save the preset.");
        repaintUncoveredOnClose (*view, topModalWindow());
    }
}

} // namespace velmora::ui
