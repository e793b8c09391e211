// The mixer: sums the playing sound and the fading ones, and tells which sounds have left it.
#include "platform/sound/SoundMixer.h"

#include <algorithm>

// Mixes one current sound, the fading ones it replaced and a stream into 16-bit stereo. start
// queues a change, mix renders it buffer by buffer, and the ids of finished sounds wait in
// m_endedInLastBuffer until the next mix hands them out. No lock is taken here, so callers must
// keep start and mix from overlapping.
SoundMixer::SoundMixer() : m_stream(kStreamFrames)
{
    // Kept in advance so the audio callback does not allocate in the common cases.
    m_fading.reserve(kMaxFading + 1);
    m_endedInLastBuffer.reserve(kMaxFading + 2);
    m_accumulator.reserve(2 * 4096);
}

void SoundMixer::start(std::uint64_t id, Pcm pcm)
{
    if (m_hasCurrent) {
        Track old = std::move(m_current);
        if (old.frame == 0) {
            // Never heard: it can stop without a ramp.
            m_endedInLastBuffer.push_back(old.id);
        } else {
            old.rampLeft = kRampFrames;
            // New fades join at the back, so the front is the oldest. With eight fading, a ninth
            // drops that one and still reports its id.
            if (m_fading.size() >= kMaxFading) {
                m_endedInLastBuffer.push_back(m_fading.front().id);
                m_fading.erase(m_fading.begin());
            }
            m_fading.push_back(std::move(old));
        }
    }
    m_current = Track{id, std::move(pcm), 0, 0};
    m_hasCurrent = true;
}

void SoundMixer::mix(std::int16_t *out, int frames, std::vector<std::uint64_t> &delivered)
{
    delivered.insert(delivered.end(), m_endedInLastBuffer.begin(), m_endedInLastBuffer.end());
    m_endedInLastBuffer.clear();

    const std::size_t samples = static_cast<std::size_t>(frames) * 2;
    // Summed in 32 bits so that loud sounds do not wrap: 30000 + 10000 stays 40000 until the final
    // clamp makes it 32767.
    m_accumulator.assign(samples, 0);
    m_stream.mixInto(m_accumulator.data(), static_cast<std::size_t>(frames));

    if (m_hasCurrent) {
        const std::vector<std::int16_t> &pcm = *m_current.pcm;
        const std::size_t total = pcm.size() / 2;
        // The inner min keeps the unsigned subtraction from wrapping. With 1000 frames in all and
        // 900 played, a 512-frame buffer takes 100.
        const std::size_t n = std::min<std::size_t>(frames, total - std::min(total, m_current.frame));
        const std::int16_t *src = pcm.data() + 2 * m_current.frame;
        for (std::size_t i = 0; i < 2 * n; ++i)
            m_accumulator[i] += src[i];
        m_current.frame += n;
        if (m_current.frame >= total) {
            m_endedInLastBuffer.push_back(m_current.id);
            m_current = Track{};
            m_hasCurrent = false;
        }
    }

    for (Track &t : m_fading) {
        const std::vector<std::int16_t> &pcm = *t.pcm;
        const std::size_t total = pcm.size() / 2;
        for (int i = 0; i < frames && t.rampLeft > 0 && t.frame < total; ++i, ++t.frame) {
            // Linear ramp from the level the sound had down to nothing.
            const std::int32_t gain = --t.rampLeft;
            m_accumulator[2 * i] += pcm[2 * t.frame] * gain / kRampFrames;
            m_accumulator[2 * i + 1] += pcm[2 * t.frame + 1] * gain / kRampFrames;
        }
        if (t.rampLeft <= 0 || t.frame >= total)
            m_endedInLastBuffer.push_back(t.id);
    }
    // Must match the test above, or a track would be reported twice or vanish unreported.
    std::erase_if(m_fading, [](const Track &t) { return t.rampLeft <= 0 || t.frame >= t.pcm->size() / 2; });

    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(m_accumulator[i], -32768, 32767));
}

// A finished sound still counts until another mix has delivered its id.
bool SoundMixer::busy() const
{
    return m_hasCurrent || !m_fading.empty() || !m_endedInLastBuffer.empty();
}
