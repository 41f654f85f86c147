// KVR.INI in a home whose directory takes no new file: the settings are written into the file
// where it stands, whole; a file that cannot be written either is reported and left as it was.
#include "common/ProgramTesting.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/files/Cp1252.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvr;

namespace {

// Makes a directory refuse new files: for a plain user by its permissions, for root (whom
// permissions do not stop) by the immutable attribute. Undone when the object goes.
class ClosedDirectory {
public:
    explicit ClosedDirectory(QString dir) : dir_(std::move(dir)) {
        if (::geteuid() == 0)
            closed_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir_}) == 0;
        else
            closed_ = QFile::setPermissions(dir_, QFile::ReadOwner | QFile::ExeOwner);
        // Whether it really refuses a new file.
        QFile probe(dir_ + QStringLiteral("/probe"));
        if (closed_ && probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            closed_ = false;
        }
    }
    ~ClosedDirectory() {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir_});
        else
            QFile::setPermissions(dir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool closed() const { return closed_; }

private:
    QString dir_;
    bool closed_ = false;
};

TEST(SettingsSave, AHomeThatTakesNoNewFileGetsItsSettingsWrittenInPlace) {
    ResetGlobals();
    test::ProgramHome home;
    HomKvr = home.path();
    const QString ini = home.file(QStringLiteral("KVR.INI"));
    // An old file longer than the new one: nothing of it may stay at the end.
    test::writeBytes(ini, "[KVR]\r\n" + QByteArray(20000, 'x') + "\r\n");
    LngKvr = QStringLiteral("GER");
    DbsKvr = home.path() + QStringLiteral("/Daten Höhe");
    TopInf = 1234;
    {
        ClosedDirectory closed(home.path());
        if (!closed.closed()) GTEST_SKIP() << "no directory here can refuse new files";
        EXPECT_TRUE(SavIniFile()) << qPrintable(TxtMsg);
        EXPECT_TRUE(TxtMsg.isEmpty());
        EXPECT_EQ(test::readBytes(ini), ToCp1252(IniFileText()));

        // A file that cannot be written in place either: reported as before, left as it was.
        const QByteArray before = test::readBytes(ini);
        if (::geteuid() != 0) {
            QFile::setPermissions(ini, QFile::ReadOwner);
            TopInf = 4321;
            EXPECT_FALSE(SavIniFile());
            EXPECT_TRUE(TxtMsg.startsWith(QStringLiteral("- Die Datei KVR.INI konnte nicht "
                                                         "geschrieben werden (")))
                << qPrintable(TxtMsg);
            EXPECT_TRUE(TxtMsg.endsWith(QStringLiteral(") -")));
            EXPECT_EQ(test::readBytes(ini), before);
            QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    // Read back, the values are the ones saved.
    ResetGlobals();
    HomKvr = home.path();
    LodIniFile();
    EXPECT_EQ(TopInf, 1234);
    EXPECT_EQ(DbsKvr, home.path() + QStringLiteral("/Daten Höhe"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("KVR.INI"), QStringLiteral("KVR_AD.EXE"),
                           QStringLiteral("KVR_INFO.ENG")}));
}

TEST(SettingsSave, WithoutAFileAHomeThatTakesNoNewFileReportsTheFailure) {
    ResetGlobals();
    test::ProgramHome home;
    HomKvr = home.path();
    ClosedDirectory closed(home.path());
    if (!closed.closed()) GTEST_SKIP() << "no directory here can refuse new files";
    EXPECT_FALSE(SavIniFile());
    EXPECT_TRUE(TxtMsg.startsWith(QStringLiteral("- File KVR.INI could not be written (")))
        << qPrintable(TxtMsg);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("KVR.INI"))));
}

}  // namespace
