#pragma once

#include "platform/SoundChannel.h"

#include <QByteArray>
#include <array>

inline constexpr int kVolumeLevels = 11;

// The sounds of the eleven volume levels (0 silent to 10), from the program or from a sound pack.
struct AlarmSounds {
    AlarmSounds() = default;
    // The sources point into Images: a copy's would point into the original.
    AlarmSounds(const AlarmSounds&) = delete;
    AlarmSounds& operator=(const AlarmSounds&) = delete;

    bool UseBuiltInSounds = true;
    std::array<SoundSource, kVolumeLevels> Sources;
    // The pack's WAV images, which the sources point at; they stay in place for the whole run.
    std::array<QByteArray, kVolumeLevels> Images;
};

// Without work/alarm_sound.dat: the built-in sounds ALARM_SOUND_LEVEL0 ... ALARM_SOUND_LEVEL10.
// With it: the pack is copied to work/alarm_sound.zip, its eleven alarm_sound_level<n>.wav (and
// nothing else) unpacked into a new work/alarm_sound, read into memory, and both temporary items
// deleted. Whatever stood at work/alarm_sound before is removed first without following a link.
// A level missing from the pack is the fatal start-up error; a level that is no playable WAV, and
// every other failure, throws Exception naming the pack. The pack itself is never changed.
void SetupSounds(AlarmSounds& sounds);
