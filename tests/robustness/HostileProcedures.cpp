/*
 * Drives a stereo unit block by block through a sequence of signals and returns measurements for
 * the caller to judge. Each block is generated into shared buffers, processed in place and then
 * checked, so the buffers are refilled every time. The unit is never reset between phases, because
 * what one signal leaves behind in it is what the next phase measures.
 */
#include "tests/robustness/HostileProcedures.h"

#include <algorithm>
#include <vector>

namespace velmora::robustness
{

namespace
{
struct Blocks
{
    explicit Blocks (StereoUnderTest& u)
        : unit (u), left ((size_t) u.blockSize()), right ((size_t) u.blockSize()) {}

    long long framesFor (double seconds) const { return (long long) (seconds * unit.sampleRate()); }

    StereoUnderTest& unit;
    std::vector<float> left, right;
    long long position = 0; // stream position, for the generators
};

double toneSumOfSquares (const float* l, const float* r, int n)
{
    double sum = 0.0;
    // Halving averages the two channels, so the caller divides by frames, not samples.
    for (int i = 0; i < n; ++i)
        sum += 0.5 * ((double) l[i] * l[i] + (double) r[i] * r[i]);
    return sum;
}

// Plays the tone for the given time; returns the level of the final 0.2 s.
double playTone (Blocks& b, double seconds, bool& allFinite)
{
    const long long total = b.framesFor (seconds);
    const long long measureFrom = total - b.framesFor (0.2);
    double sum = 0.0;
    long long count = 0;
    for (long long done = 0; done < total;)
    {
        // The last block may be short: 1 s at 48 kHz in blocks of 256 ends with 128 frames.
        const int n = (int) std::min<long long> (b.unit.blockSize(), total - done);
        fillSine (0.1f, 1000.0, b.position, b.unit.sampleRate(), b.left.data(), b.right.data(), n);
        b.unit.process (b.left.data(), b.right.data(), n);
        BlockCheck check;
        checkBlock (check, b.left.data(), n);
        checkBlock (check, b.right.data(), n);
        allFinite = allFinite && check.allFinite;
        if (done + n > measureFrom)
        {
            // Leaves out the part of a block before the window. For 1 s at 48 kHz the window opens
            // at frame 38400, so a 1024-frame block starting at 37888 skips 512.
            const int skip = (int) std::max<long long> (0, measureFrom - done);
            sum += toneSumOfSquares (b.left.data() + skip, b.right.data() + skip, n - skip);
            count += n - skip;
        }
        done += n;
        b.position += n;
    }
    return rmsToDb (sum, count);
}
} // namespace

HostileResult playHostileThenSilence (StereoUnderTest& unit, HostileKind kind,
                                      double inputSeconds, double silenceLimitSeconds)
{
    HostileResult result;
    Blocks b (unit);
    const int block = unit.blockSize();

    // Runs whole blocks, so the time rounds up: 4800 frames in blocks of 256 become 19 blocks,
    // 4864 frames.
    for (long long done = 0, total = b.framesFor (inputSeconds); done < total; done += block)
    {
        fillHostile (kind, b.position, unit.sampleRate(), b.left.data(), b.right.data(), block);
        unit.process (b.left.data(), b.right.data(), block);
        checkBlock (result.duringInput, b.left.data(), block);
        checkBlock (result.duringInput, b.right.data(), block);
        b.position += block;
    }

    const long long silentRunNeeded = b.framesFor (0.1);
    long long silentRun = 0;
    for (long long done = 0, total = b.framesFor (silenceLimitSeconds); done < total; done += block)
    {
        std::fill (b.left.begin(), b.left.end(), 0.0f);
        std::fill (b.right.begin(), b.right.end(), 0.0f);
        unit.process (b.left.data(), b.right.data(), block);
        // A fresh check per block, since one shared over the phase could not show silence that
        // begins after a tail.
        BlockCheck check;
        checkBlock (check, b.left.data(), block);
        checkBlock (check, b.right.data(), block);
        result.duringSilence.allFinite = result.duringSilence.allFinite && check.allFinite;
        result.duringSilence.peak = std::max (result.duringSilence.peak, check.peak);
        silentRun = check.allZero ? silentRun + block : 0;
        if (silentRun >= silentRunNeeded)
        {
            // Reports where the silent run began, not when it was long enough. At 48 kHz with
            // blocks of 256, two sounding blocks and then 19 silent ones give (5120 + 256 - 4864)
            // / 48000, about 0.011 s.
            result.secondsToSilence = (double) (done + block - silentRun) / unit.sampleRate();
            break;
        }
    }
    // Means that silence was reached and held, not that the whole phase was zero.
    result.duringSilence.allZero = result.secondsToSilence >= 0.0;
    return result;
}

RecoveryResult playToneBurstTone (StereoUnderTest& unit, HostileKind burst,
                                  double burstSeconds, double recoverySeconds)
{
    RecoveryResult result;
    Blocks b (unit);
    result.referenceDb = playTone (b, 1.0, result.allFinite);

    for (long long done = 0, total = b.framesFor (burstSeconds); done < total; done += unit.blockSize())
    {
        fillHostile (burst, b.position, unit.sampleRate(), b.left.data(), b.right.data(), unit.blockSize());
        unit.process (b.left.data(), b.right.data(), unit.blockSize());
        BlockCheck check;
        checkBlock (check, b.left.data(), unit.blockSize());
        checkBlock (check, b.right.data(), unit.blockSize());
        result.allFinite = result.allFinite && check.allFinite;
        b.position += unit.blockSize();
    }

    // The same Blocks carries the stream position on through the burst. Only the last 0.2 s is
    // measured, so a 5 s recovery leaves the unit 4.8 s to settle.
    result.recoveredDb = playTone (b, recoverySeconds, result.allFinite);
    return result;
}

} // namespace velmora::robustness
