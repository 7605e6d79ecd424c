#include "platform/Exception.h"
#include "storage/AlarmSounds.h"
#include "support/ProgramFolderFixture.h"
#include "support/ZipBuilder.h"

#include <QDir>

namespace {

QByteArray Level(int n) {
    return "RIFF-level-" + QByteArray::number(n) + QByteArray(2000 + n, char('a' + n)); // content is not looked into
}

std::vector<ZipEntry> Levels(bool deflate, int without = -1) {
    std::vector<ZipEntry> entries;
    for (int n = 0; n <= 10; ++n)
        if (n != without)
            entries.push_back({QStringLiteral("alarm_sound_level%1.wav").arg(n), Level(n), deflate && n % 2 == 0});
    return entries;
}

class SoundPackTest : public ProgramFolderTest {
protected:
    void WritePack(const std::vector<ZipEntry>& entries) { ASSERT_TRUE(WriteZip(ProgramPath("work/alarm_sound.dat"), entries)); }

    void ExpectOnlyThePackLeft() {
        EXPECT_FALSE(Exists("work/alarm_sound.zip"));
        EXPECT_FALSE(Exists("work/alarm_sound"));
        EXPECT_TRUE(Exists("work/alarm_sound.dat"));
    }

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
    EXPECT_EQ(QDir(ProgramPath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(SoundPackTest, AValidPackIsReadIntoMemoryAndLeavesOnlyItself) {
    auto entries = Levels(true);
    entries.push_back({QStringLiteral("readme/お読みください.txt"), "extra", true});
    WritePack(entries);
    WriteFile("work/alarm_sound.zip", "left over from an earlier run");
    const QByteArray pack = ReadFile("work/alarm_sound.dat");
    SetupSounds(FSounds);
    EXPECT_FALSE(FSounds.UseBuiltInSounds);
    for (int n = 0; n <= 10; ++n) {
        EXPECT_EQ(FSounds.Images[n], Level(n)) << n;
        EXPECT_EQ(FSounds.Sources[n].Image, &FSounds.Images[n]);
    }
    ExpectOnlyThePackLeft();
    EXPECT_EQ(ReadFile("work/alarm_sound.dat"), pack);
}

TEST_F(SoundPackTest, APackWithoutLevel10IsTheFatalStartupError) {
    WritePack(Levels(false, 10));
    try {
        SetupSounds(FSounds);
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(IsFatalStartupError(e));
    }
    ExpectOnlyThePackLeft();
}

TEST_F(SoundPackTest, BrokenOrHostilePacksAreRefusedWithTheirOwnMessage) {
    QByteArray corrupt;
    {
        auto entries = Levels(false);
        entries[3].Bytes = QByteArray(5000, 'z');
        ASSERT_TRUE(WriteZip(ProgramPath("corrupt.zip"), entries));
        corrupt = ReadFile("corrupt.zip");
        corrupt[corrupt.indexOf(QByteArray(100, 'z')) + 50] = 'y'; // the stored bytes no longer match their CRC
    }
    const std::pair<const char*, std::vector<ZipEntry>> hostile[] = {
        {"../escape.txt", {{QStringLiteral("../escape.txt"), "x"}}},
        {"a/../../escape.txt", {{QStringLiteral("a/../../escape.txt"), "x"}}},
        {"/tmp/absolute.txt", {{QStringLiteral("/tmp/absolute.txt"), "x"}}},
        {"link", {{QStringLiteral("link"), "/etc/passwd", false, true}}},
    };
    for (const auto& [name, entries] : hostile) {
        SCOPED_TRACE(name);
        auto pack = Levels(true);
        pack.insert(pack.begin(), entries.begin(), entries.end());
        WritePack(pack);
        try {
            SetupSounds(FSounds);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_FALSE(IsFatalStartupError(e));
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(name))) << e.what();
        }
        ExpectOnlyThePackLeft();
        EXPECT_FALSE(Exists("work/escape.txt"));
        EXPECT_FALSE(Exists("escape.txt"));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absolute.txt")));
    }
    for (const QByteArray& bytes : {QByteArray("this is not a zip archive"), corrupt}) {
        WriteFile("work/alarm_sound.dat", bytes);
        EXPECT_THROW(SetupSounds(FSounds), Exception);
        ExpectOnlyThePackLeft();
    }
}
