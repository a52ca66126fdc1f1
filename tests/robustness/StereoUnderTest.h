#pragma once

// What the hostile-input procedures drive: the engine alone or the whole
// processor, fed stereo blocks in place.

namespace velmora::robustness
{

class StereoUnderTest
{
public:
    virtual ~StereoUnderTest() = default;
    virtual double sampleRate() const = 0;
    virtual int blockSize() const = 0;
    // Processes n <= blockSize() frames in place.
    virtual void process (float* left, float* right, int n) = 0;
};

} // namespace velmora::robustness
