#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for Qt's texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Every test runs in a temporary program folder (with work/startup.dat "false" and an empty alarm
// list), which is also the current directory, with its own HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR,
// and with the clock set to 2026-12-16 10:20:30.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString ProgramPath(const QString& relative = QString()) const;
    QString ConfigPath(const QString& relative) const;
    void WriteFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& relative) const;
    bool Exists(const QString& relative) const;
    // Waits until another process has made the file (it should appear whole, by a rename), at most 10 s.
    bool WaitForFile(const QString& relative) const;
    // Sets a file's modification time (to see whether the program rewrote it) and returns it.
    QDateTime SetModified(const QString& relative, const QDateTime& time) const;
    QDateTime Modified(const QString& relative) const;
    void SetClock(const QDateTime& local) const;

private:
    QTemporaryDir FRoot;
    QString FPreviousDirectory;
};
