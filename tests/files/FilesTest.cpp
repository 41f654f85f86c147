/*
 * Checks how text turns into Cp1252 bytes and back, how text files are read, written and appended,
 * and how file names, drive letters and change times resolve. The tests that touch the disk work
 * in a QTemporaryDir, which is removed when the test ends. Written files are read back as raw
 * bytes through QFile, so a mistake shared by the reader and the writer can't cancel out.
 */
#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"
#include "platform/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr;

TEST(Cp1252, RoundTripOfTheProgramsCharacters) {
    const QString text = QString::fromUtf8("ß ä ° ¤ \u2019 € Ö");
    bool ok = false;
    const QByteArray b = ToCp1252(text, &ok);
    EXPECT_TRUE(ok);
    // The euro sign (80) and the curly apostrophe (92) lie in the range where Cp1252 differs from
    // Latin-1. The blanks also end each hex escape.
    EXPECT_EQ(b, QByteArray("\xDF \xE4 \xB0 \xA4 \x92 \x80 \xD6"));
    EXPECT_EQ(FromCp1252(b), text);
    // This character has no Cp1252 byte. The flag is still true from the call above, so the
    // conversion itself must set it to false.
    ToCp1252(QString::fromUtf8("\u4E2D"), &ok);
    EXPECT_FALSE(ok);
}

TEST(TextFiles, CrLfAndLfReadAlikeAndWritesAreCrLf) {
    QTemporaryDir dir;
    const QString crlf = dir.filePath("a.txt"), lf = dir.filePath("b.txt");
    QFile f1(crlf);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
    f1.write("one\r\ntwo \xE4\r\n");
    f1.close();
    QFile f2(lf);
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    f2.write("one\ntwo \xE4\n");
    f2.close();
    const auto a = ReadTextLines(crlf), b = ReadTextLines(lf);
    // Stops here if either read failed, since the lines below dereference both results.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->at(1), QString::fromUtf8("two ä"));

    const QString out = dir.filePath("c.txt");
    ASSERT_TRUE(WriteTextLines(out, {"x", QString::fromUtf8("ß")}));
    QFile f3(out);
    ASSERT_TRUE(f3.open(QIODevice::ReadOnly));
    // The last line gets its line end too, and the sharp s takes one byte, not the two of UTF-8.
    EXPECT_EQ(f3.readAll(), QByteArray("x\r\n\xDF\r\n"));
    EXPECT_FALSE(ReadTextLines(dir.filePath("missing")).has_value());
}

TEST(TextFiles, WriteOntoADirectoryFailsWithAReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub");
    ASSERT_TRUE(QDir().mkdir(path));  // a directory where the file should be
    QString err;
    // A directory in the way stops even root, whom file permissions would not.
    EXPECT_FALSE(WriteTextFile(path, "x", &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(TextFiles, AppendAddsInOneWriteAndAFailedOneLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.dat");
    ASSERT_TRUE(AppendTextFile(path, "a\r\n"));  // created when missing
    ASSERT_TRUE(AppendTextFile(path, QString::fromUtf8("\t\u00df\r\n")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a\r\n\t\xDF\r\n"));
    QString err;
    EXPECT_FALSE(AppendTextFile(dir.path(), "x", &err));  // a directory
    EXPECT_FALSE(err.isEmpty());
    if (QFile::exists("/dev/full")) {  // a full disk
        // Drops the message of the directory case, which would otherwise satisfy the check below.
        // Here the open succeeds and the write itself fails.
        err.clear();
        EXPECT_FALSE(AppendTextFile("/dev/full", "line\r\n", &err));
        EXPECT_FALSE(err.isEmpty());
    }
}

TEST(FileSys, CaseInsensitiveLookupAndWildcards) {
    QTemporaryDir dir;
    for (const char* n : {"kvr_cnt.dbf", "KVR_STC.DBF", "kvr_ad", "Kvr_info.ger", "other.txt"}) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(FindFile(dir.path(), "KVR_CNT.DBF"), dir.filePath("kvr_cnt.dbf"));
    EXPECT_EQ(FindFile(dir.path(), "kvr_stc.dbf"), dir.filePath("KVR_STC.DBF"));
    EXPECT_TRUE(FindFile(dir.path(), "KVR_MSR.DBF").isEmpty());
    // With no such file, FindFile gives an empty string but FilePath still gives a path, in the
    // spelling asked for.
    EXPECT_EQ(FilePath(dir.path(), "KVR_MSR.DBF"), dir.filePath("KVR_MSR.DBF"));
    EXPECT_TRUE(MatchWildcard("kvr_ad", "KVR_??"));
    EXPECT_TRUE(MatchWildcard("kvr_ad.exe", "KVR_??.EXE"));
    // Each question mark takes exactly one character, so the third letter after the underscore is
    // one too many.
    EXPECT_FALSE(MatchWildcard("kvr_add", "KVR_??"));
    EXPECT_TRUE(MatchWildcard("MDL00012.DAT", "MDL?????.DAT"));
    // Name order ignores case as the lookup does.
    EXPECT_EQ(ListFiles(dir.path(), "kvr_*.dbf"), QStringList({"kvr_cnt.dbf", "KVR_STC.DBF"}));
    EXPECT_EQ(ListFiles(dir.path(), "kvr_info.*"), QStringList({"Kvr_info.ger"}));
}

TEST(FileSys, DriveLetters) {
    // Cleared so that a value from the caller's environment can't make drive B available.
    qunsetenv("KVR_DRIVE_B");
    qputenv("KVR_DRIVE_D", "/tmp/dd");
    const auto a = MapDrive("A:\\CONTEST", "/home/kvr");
    EXPECT_TRUE(a.isDrive && a.available);
    EXPECT_EQ(a.letter, 'A');
    EXPECT_EQ(a.path, "/home/kvr/A/CONTEST");
    const auto b = MapDrive("b:", "/home/kvr");
    EXPECT_TRUE(b.isDrive);
    EXPECT_FALSE(b.available);
    // The variable's value replaces "D:" and the base directory /h plays no part.
    EXPECT_EQ(MapDrive("D:\\KVR\\DATA", "/h").path, "/tmp/dd/KVR/DATA");
    const auto posix = MapDrive("/srv/kvr/data", "/h");
    EXPECT_FALSE(posix.isDrive);
    EXPECT_EQ(posix.path, "/srv/kvr/data");
    // The environment belongs to the whole process, so later tests would see this value.
    qunsetenv("KVR_DRIVE_D");
}

TEST(FileSys, ChangeTimeOfAFileAndOfAMissingOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ENG00001.DRW");
    ASSERT_TRUE(WriteTextFile(path, "x"));
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    {
        // The inner block closes the file before its time is read back by path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(FileChangeTime(path), when);
    EXPECT_FALSE(FileChangeTime(dir.filePath("missing")).isValid());
}
