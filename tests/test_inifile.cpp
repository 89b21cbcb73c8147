/*
 * Checks IniFile against files in a temporary directory. Reading a missing file, section or key
 * gives an empty string and does not create the file. Written keys are stored exactly as given,
 * including Turkish letters in UTF-8, and a new file lists each section as a header, its key=value
 * lines and then a blank line. Section and key lookups ignore case. Save on an existing file
 * rewrites only the changed values and keeps comments, other keys and section order.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/inifile.h"

using tavlora::IniFile;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // The result of open is not checked; a file that fails to open reads as an empty array, which
    // then fails the comparison.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(IniFile, MissingFileSectionOrKeyReadsEmpty) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("none.ini"));
    EXPECT_EQ(ini.ReadString("Login", "KullanıcıKodu"), QString());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini")));
}

TEST(IniFile, TurkishKeyIsWrittenLiterallyAndFoundAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("system.ini");
    IniFile ini(path);
    ini.WriteString("Login", "KullanıcıKodu", "ayşe@örnek.com");
    ini.WriteString("System", "NAME", "Ege Gıda");
    ini.WriteString("System", "THEME", "12");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(
        ReadAll(path),
        QString("[Login]\nKullanıcıKodu=ayşe@örnek.com\n\n[System]\nNAME=Ege Gıda\nTHEME=12\n")
            .toUtf8());
    IniFile again(path);
    EXPECT_EQ(again.ReadString("Login", "KullanıcıKodu"), "ayşe@örnek.com");
    // Both section and key are given here in a different case than they were written, so the
    // lookup must ignore case.
    EXPECT_EQ(again.ReadString("system", "theme"), "12");
}

TEST(IniFile, RewritingAKeyKeepsOtherLinesAndOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("system.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The input starts with a UTF-8 byte order mark and uses CRLF line ends. The expected output
    // has neither. NAME written as empty still keeps a "NAME=" line. THEME is new, so it is added
    // at the end of its own section, before the blank line and not after Login.
    f.write("\xEF\xBB\xBF; comment\r\n[System]\r\nNAME=Eski\r\nOTHER=1\r\n\r\n[Login]\r\nX=y\r\n");
    f.close();
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("System", "NAME"), "Eski");
    ini.WriteString("System", "NAME", "");
    ini.WriteString("System", "THEME", "0");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadAll(path),
              QByteArray("; comment\n[System]\nNAME=\nOTHER=1\nTHEME=0\n\n[Login]\nX=y\n"));
}

}  // namespace
