/*
 * Checks where the alarm sounds come from at start-up: the built-in resources when there is no
 * pack, or the eleven levels of work/alarm_sound.dat read into memory. Most tests write a pack
 * with WriteZip, call SetupSounds, and then look at both the loaded sounds and the work folder,
 * where only the pack may remain. Packs that are damaged, incomplete or hold a link as a level
 * must end in an error that speaks of the pack. The last test loads the optional packs and
 * measures their loudness against the built-in sounds.
 */
#include "platform/Exception.h"
#include "storage/AlarmSounds.h"
#include "support/ProgramFolderFixture.h"
#include "support/WavBuilder.h"
#include "support/ZipBuilder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/WavImage.h"
#include "tools/Loudness.h"

#include <cmath>
#include <cstring>

namespace {

// A small playable sound of its own for every level.
QByteArray Level(int n) {
    // Length and content both depend on the level, so a swapped sound is noticed: level 3 has 103
    // frames of 4 bytes, 412 bytes of the letter d.
    return PcmWav(QByteArray(4 * (100 + n), char('a' + n)));
}

// With deflate set, the even levels are compressed and the odd ones stored, so one pack covers
// both ways of reading. The default for without matches no level; as long as none is left out, the
// index of an entry is its level.
std::vector<ZipEntry> Levels(bool deflate, int without = -1) {
    std::vector<ZipEntry> entries;
    for (int n = 0; n <= 10; ++n)
        if (n != without)
            entries.push_back({QStringLiteral("alarm_sound_level%1.wav").arg(n), Level(n), deflate && n % 2 == 0});
    return entries;
}

// Gives each test a program folder, a way to write the pack, and the checks that tests of good and
// bad packs share.
class SoundPackTest : public ProgramFolderTest {
protected:
    void WritePack(const std::vector<ZipEntry>& entries) {
        // ASSERT_TRUE leaves only this helper, so after a failed write the calling test carries
        // on.
        ASSERT_TRUE(WriteZip(ProgramPath("work/alarm_sound.dat"), entries));
    }

    void ExpectOnlyThePackLeft() {
        EXPECT_FALSE(Exists("work/alarm_sound.zip"));
        // Qt's existence checks follow links and call a dangling one missing, so the link itself
        // has to be asked about separately.
        EXPECT_FALSE(QFileInfo(ProgramPath("work/alarm_sound")).isSymLink());
        EXPECT_FALSE(Exists("work/alarm_sound"));
        EXPECT_TRUE(Exists("work/alarm_sound.dat"));
    }

    void ExpectTheLevelsOfThePack() {
        EXPECT_FALSE(FSounds.UseBuiltInSounds);
        for (int n = 0; n <= 10; ++n) {
            EXPECT_EQ(FSounds.Images[n], Level(n)) << n;
            // The source must point at the image inside the same object, not at a copy elsewhere.
            EXPECT_EQ(FSounds.Sources[n].Image, &FSounds.Images[n]);
        }
    }

    // The message of the exception SetupSounds throws, or an empty text when it throws none.
    QString SetupError() {
        try {
            SetupSounds(FSounds);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Once loaded, its sources point into its own images. A copy of this object would still point
    // into the original, so the tests use it in place.
    AlarmSounds FSounds;
};

} // namespace

TEST_F(SoundPackTest, WithoutAPackTheBuiltInSoundsAreUsedAndNothingIsWritten) {
    const QStringList before = QDir(ProgramPath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    SetupSounds(FSounds);
    EXPECT_TRUE(FSounds.UseBuiltInSounds);
    for (int n = 0; n <= 10; ++n) {
        EXPECT_EQ(FSounds.Sources[n].ResourceName, QStringLiteral("ALARM_SOUND_LEVEL%1").arg(n));
        EXPECT_EQ(FSounds.Sources[n].Image, nullptr);
    }
    // The folder must list the same names as before, so even a temporary file left behind would
    // show.
    EXPECT_EQ(QDir(ProgramPath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(SoundPackTest, AValidPackIsReadIntoMemoryAndLeavesOnlyItself) {
    WritePack(Levels(true));
    // This run did not make the file, but it has to be gone afterwards all the same.
    WriteFile("work/alarm_sound.zip", "left over from an earlier run");
    const QByteArray pack = ReadFile("work/alarm_sound.dat");
    SetupSounds(FSounds);
    ExpectTheLevelsOfThePack();
    ExpectOnlyThePackLeft();
    EXPECT_EQ(ReadFile("work/alarm_sound.dat"), pack);
}

TEST_F(SoundPackTest, EntriesBesideTheLevelsAreSkippedUnreadWhateverTheirNameOrSize) {
    auto entries = Levels(true);
    entries.push_back({QStringLiteral("readme/お読みください.txt"), "extra"});
    // The zeros deflate to very little, so the pack stays small although this entry is 17 MiB when
    // unpacked. A skipped entry must not fail the pack by its size.
    entries.push_back({QStringLiteral("big.bin"), QByteArray(17 * 1024 * 1024, '\0')});
    entries.push_back({QStringLiteral("../escape.txt"), "x"});
    entries.push_back({QStringLiteral("a/../../escape.txt"), "x"});
    entries.push_back({QStringLiteral("/tmp/nemoria-absolute.txt"), "x"});
    entries.push_back({QStringLiteral("link"), "/etc/passwd", false, true});
    WritePack(entries);
    SetupSounds(FSounds);
    ExpectTheLevelsOfThePack();
    ExpectOnlyThePackLeft();
    // These are the places where the entries above would land if their names were followed, from
    // the work folder or from a folder inside it.
    EXPECT_FALSE(Exists("work/escape.txt"));
    EXPECT_FALSE(Exists("escape.txt"));
    EXPECT_FALSE(Exists("work/link"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/nemoria-absolute.txt")));
}

TEST_F(SoundPackTest, ALeftoverLinkIsRemovedWithoutTouchingWhatItPointsAt) {
    const QString users = ProgramPath("users-folder");
    WriteFile("users-folder/keep.txt", "the user's file");
    // The name is that of a real level, so reading or clearing through the link would show in the
    // sounds or in this file.
    WriteFile("users-folder/alarm_sound_level3.wav", "the user's own sound");
    ASSERT_TRUE(QFile::link(users, ProgramPath("work/alarm_sound")));
    WritePack(Levels(true));
    SetupSounds(FSounds);
    ExpectTheLevelsOfThePack();
    ExpectOnlyThePackLeft();
    EXPECT_EQ(ReadFile("users-folder/keep.txt"), QByteArray("the user's file"));
    EXPECT_EQ(ReadFile("users-folder/alarm_sound_level3.wav"), QByteArray("the user's own sound"));
}

TEST_F(SoundPackTest, ALeftoverFolderOrFileNeverStandsInForALevelThePackLacks) {
    // First a folder offers exactly the level that the pack lacks, then a plain file takes the
    // folder's name. Neither may rescue the pack, and both must be gone afterwards.
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        if (folder)
            WriteFile("work/alarm_sound/alarm_sound_level10.wav", Level(10));
        else
            WriteFile("work/alarm_sound", "a file where the folder belongs");
        WritePack(Levels(false, 10));
        try {
            SetupSounds(FSounds);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(IsFatalStartupError(e));
        }
        ExpectOnlyThePackLeft();
    }
}

TEST_F(SoundPackTest, ALevelThatIsNoPlayableWavIsNamedAtStartUp) {
    auto entries = Levels(true);
    // No level is left out here, so index 4 is level 4, the name expected in the message.
    entries[4].Bytes = "RIFF but nothing a sound card could play";
    WritePack(entries);
    const QString message = SetupError();
    EXPECT_TRUE(message.contains(QStringLiteral("work/alarm_sound.dat"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("alarm_sound_level4.wav"))) << message.toStdString();
    ExpectOnlyThePackLeft();
}

TEST_F(SoundPackTest, BrokenOrHostileLevelsAreRefusedWithAMessageNamingThePack) {
    QByteArray corrupt;
    {
        auto entries = Levels(false);
        // The entries are stored, not deflated, so the run of z can be found in the raw file.
        // Changing a byte 50 places into it damages the data alone and leaves the ZIP structure
        // readable, so the error has to come from the checksum.
        entries[3].Bytes = PcmWav(QByteArray(5000, 'z'));
        ASSERT_TRUE(WriteZip(ProgramPath("corrupt.zip"), entries));
        corrupt = ReadFile("corrupt.zip");
        corrupt[corrupt.indexOf(QByteArray(100, 'z')) + 50] = 'y'; // the stored bytes no longer match their CRC
    }
    auto linked = Levels(true);
    linked[5] = {QStringLiteral("alarm_sound_level5.wav"), "/etc/passwd", false, true};
    auto crowded = Levels(true);
    // 300 extra entries and the 11 levels make the 311 that the message must state.
    for (int i = 0; i < 300; ++i)
        crowded.push_back({QStringLiteral("extra%1").arg(i), "x"});
    ASSERT_TRUE(WriteZip(ProgramPath("linked.zip"), linked));
    ASSERT_TRUE(WriteZip(ProgramPath("crowded.zip"), crowded));
    const struct {
        const char* What;
        QByteArray Pack;
        const char* Names;
    } cases[] = {
        {"not a ZIP", "this is not a zip archive", "ZIP"},
        {"corrupt", corrupt, "alarm_sound_level3.wav"},
        {"link", ReadFile("linked.zip"), "alarm_sound_level5.wav"},
        {"too many entries", ReadFile("crowded.zip"), "311個"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        WriteFile("work/alarm_sound.dat", c.Pack);
        const QString message = SetupError();
        EXPECT_TRUE(message.contains(QStringLiteral("サウンドパック「work/alarm_sound.dat」")))
            << message.toStdString();
        // The message must speak of the file the user put there, not of a working copy with
        // another name.
        EXPECT_FALSE(message.contains(QStringLiteral("alarm_sound.zip"))) << message.toStdString();
        // Empty brackets would mean that a name was left out of the message.
        EXPECT_FALSE(message.contains(QStringLiteral("「」"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Names))) << message.toStdString();
        // Apart from the names it quotes and acronyms (ZIP, CRC), the message is Japanese: no English words.
        const QString unquoted = QString(message).remove(QRegularExpression(QStringLiteral("「[^」]*」")));
        // Two small letters in a row count as a foreign word, so ZIP and CRC pass while "error"
        // would not.
        EXPECT_FALSE(unquoted.contains(QRegularExpression(QStringLiteral("[A-Za-z]*[a-z]{2,}")))) << message.toStdString();
        ExpectOnlyThePackLeft();
    }
}

namespace {

std::vector<qint16> Samples16(const WavImage& wav) {
    std::vector<qint16> samples(size_t(wav.SampleBytes / 2));
    // Copying the bytes avoids reading 16-bit values from an address that may not be aligned for
    // them.
    std::memcpy(samples.data(), wav.Samples, samples.size() * 2);
    return samples;
}

// How loud a stereo sound with both channels alike is as it rings, as people hear it (BS.1770).
double RingingLoudness(const WavImage& wav) {
    const std::vector<qint16> samples = Samples16(wav);
    std::vector<float> mono;
    // Stepping by the channel count takes the first channel only, and dividing by 32768 brings the
    // samples into the range from -1 to 1.
    for (size_t i = 0; i < samples.size(); i += size_t(wav.Channels))
        mono.push_back(float(samples[i] / 32768.0));
    return Loudness::Ringing(mono, int(wav.SampleRate));
}

int Peak(const std::vector<qint16>& samples) {
    int peak = 0;
    for (qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

} // namespace

// The free packs of the program folder load as a user's pack does, each with eleven level sounds of one
// kind: level 0 silent, every level 5 dB above the one below, level 10 as loud as the built-in level 10
// as people hear it (BS.1770 loudness, within 2 dB), and every sound fading out to its end (one that stops mid-tone clicks at every ring).
TEST_F(SoundPackTest, EveryOptionalPackLoadsWithLevels5dBApartAsLoudAsTheBuiltInSounds) {
    QFile builtIn(QStringLiteral(SOUND_DIR "/alarm_sound_level10.wav"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    const QByteArray builtInImage = builtIn.readAll();
    // The loudness of the built-in level 10 is measured, not written down as a number, so the
    // packs are compared with the sound as it is now.
    const double builtInLoudness = RingingLoudness(*ParseWavImage(builtInImage));
    const QStringList packs = QDir(QStringLiteral(OPTIONAL_SOUNDS_DIR)).entryList({"*.dat"}, QDir::Files);
    // Without this, an empty or wrong folder would let the loop below pass without checking
    // anything.
    ASSERT_GE(packs.size(), 2);
    for (const QString& pack : packs) {
        SCOPED_TRACE(pack.toStdString());
        // QFile::copy does not overwrite, so the pack of the previous round has to go first.
        QFile::remove(ProgramPath("work/alarm_sound.dat"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OPTIONAL_SOUNDS_DIR "/") + pack, ProgramPath("work/alarm_sound.dat")));
        AlarmSounds sounds;
        SetupSounds(sounds);
        ASSERT_FALSE(sounds.UseBuiltInSounds);
        double previous = 0, previousLoudness = 0;
        for (int level = 0; level <= 10; ++level) {
            SCOPED_TRACE(level);
            const std::optional<WavImage> wav = ParseWavImage(sounds.Images[level]);
            ASSERT_TRUE(wav && wav->BitsPerSample == 16 && wav->SampleBytes > 0);
            // Bytes divided by channels, 2 bytes per sample and the rate give seconds: 94,080 / (2
            // × 2 × 48,000) is 0.49.
            EXPECT_LT(double(wav->SampleBytes) / (wav->Channels * 2 * wav->SampleRate), 1.0)
                << "longer than a ring second";
            const std::vector<qint16> samples = Samples16(*wav);
            const int peak = Peak(samples);
            if (level == 0) {
                EXPECT_EQ(peak, 0);
                // Silence has no level in decibels, so level 0 takes no part in the comparisons,
                // and level 1 has nothing to be compared with.
                continue;
            }
            const double loudness = RingingLoudness(*wav);
            if (level > 1) {
                // 5 dB is a factor of about 1.78, so a peak of 1,000 should be followed by one
                // near 1,778.
                EXPECT_NEAR(20 * std::log10(peak / previous), 5.0, 0.3);
                EXPECT_NEAR(loudness - previousLoudness, 5.0, 0.3) << "as heard";
            }
            previous = peak;
            previousLoudness = loudness;
            // Its last millisecond is all but silent.
            const size_t lastMs = size_t(wav->SampleRate / 1000 * wav->Channels);
            // A twentieth of the peak is allowed, 1,450 for a peak of 29,000. The floor of 2 keeps
            // rounding from failing very quiet levels, whose twentieth would be 0 or 1.
            EXPECT_LE(Peak({samples.end() - qsizetype(lastMs), samples.end()}), std::max(2, peak / 20));
        }
        // After the loop these variables hold the values of level 10; its peak has to exceed about
        // 26,214.
        EXPECT_GT(previous, 32767 * 0.8) << "level 10 is not loud";
        EXPECT_NEAR(previousLoudness, builtInLoudness, 2.0)
            << "level 10 is not about as loud as the built-in level 10, as heard";
    }
}
