// Writes the eleven built-in alarm sounds alarm_sound_level0.wav ... alarm_sound_level10.wav into the
// folder given as the only argument: PCM 16-bit stereo at 48 kHz, the beeps of BuiltInBeeps.h. Level
// 10 peaks 1 dB below full scale and every level is 5 dB below the next; level 0 is silent.
#include "BuiltInBeeps.h"
#include "WavWriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (int level = 0; level <= 10; ++level) {
        const std::string path = std::string(argv[1]) + "/" + WavWriter::LevelFileName(level);
        const std::vector<char> wav = WavWriter::Wav(BuiltInBeeps::kFrames, WavWriter::LevelPeak(level), BuiltInBeeps::Wave);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file.write(wav.data(), static_cast<std::streamsize>(wav.size())) || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
