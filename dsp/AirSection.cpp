#include "dsp/AirSection.h"

namespace velmora::dsp
{
const ExciterSplit AirSection::midSplit { 2000.0f, 5000.0f, 3500.0f, 9000.0f, 0.35f };
const ExciterSplit AirSection::highSplit { 5000.0f, 8000.0f, 9000.0f, 14500.0f, 0.0f };
void Svf::setup (float, float, float) {}
void Svf::reset() {}
Svf::Output Svf::tick (float x) { return { 0.0f, 0.0f, x }; }
void ShelfCoefs::setHighShelf (float, float, float, float) {}
void OnePoleLowpass::setup (float, float) {}
float OnePoleLowpass::process (float x) { return x; }
void Exciter::setup (float, const ExciterSplit&) {}
void Exciter::reset() {}
float Exciter::process (float, float, float, float, float) { return 0.0f; }
float AirAmountSmoother::step() { return current; }
void AirAmountSmoother::snap() { current = target; }
void AirSection::prepare (double fs) { sampleRate = fs; }
void AirSection::reset() {}
void AirSection::setAmounts (float, float) {}
void AirSection::process (float*, float*, int) {}
void AirSection::updateShelves (float, float) {}
float AirSection::detect (AirDetector&, float, float, float) { return 0.0f; }
float AirSection::getLevel() const { return level; }
bool AirSection::isFlat() const { return flat; }
}
