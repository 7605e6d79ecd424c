#pragma once

#include "platform/SoundChannel.h"

#include <QByteArray>
#include <array>

inline constexpr int kVolumeLevels = 11;

// The sounds of the eleven volume levels (0 silent to 10), from the program or from a sound pack.
struct AlarmSounds {
    bool UseBuiltInSounds = true;
    std::array<SoundSource, kVolumeLevels> Sources;
    // The pack's WAV images, which the sources point at; they stay in place for the whole run.
    std::array<QByteArray, kVolumeLevels> Images;
};

// Without work/alarm_sound.dat: the built-in sounds ALARM_SOUND_LEVEL0 ... ALARM_SOUND_LEVEL10.
// With it: the pack is copied to work/alarm_sound.zip, unpacked into work/alarm_sound, the eleven
// alarm_sound_level<n>.wav read into memory, and both temporary items deleted. A level missing from
// the pack is the fatal start-up error; other failures throw Exception. The pack itself is never changed.
void SetupSounds(AlarmSounds& sounds);
