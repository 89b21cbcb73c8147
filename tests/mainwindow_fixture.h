/*
 * Fixture for the main window. Each test gets its own temporary folder for system.ini and replaces
 * the wait, terminate and internet-probe hooks with recorders the test can read. FrmAnaForm is
 * created lazily by Form(). TearDown destroys the form before restoring the hooks and clearing the
 * settings folder, then lets DbTest release the client connection. The helpers add users, accounts
 * and links through the admin connection and drive the login and account-choice controls.
 */
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/runtime.h"
#include "app/uanaform.h"
#include "data/gerekli.h"
#include "data/inifile.h"
#include "data/oturum.h"
#include "dbtest.h"

namespace tavlora::testing {

// The main window on the test database, with system.ini in a folder of its
// own, waits recorded instead of slept, the terminate request counted and the
// Internet state chosen by the test.
class MainWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        Oturum = TOturum{};
        SetAyarKlasoru(dir_.path());
        // Waits are appended to waits_ in milliseconds instead of taking time; the previous
        // handler is kept so TearDown can restore it.
        previousWait_ = SetWaitHandler([this](int ms) { waits_.append(ms); });
        previousTerminate_ = SetTerminateHandler([this] { ++terminations_; });
        // Each probe is counted and returns internet_, so a test sets that value before the action
        // that checks it.
        SetInternetProbe([this] {
            ++internetChecks_;
            return internet_;
        });
    }

    void TearDown() override {
        // The form goes first, so anything it does on destruction still meets the recording hooks
        // and the test's settings folder.
        form_.reset();
        SetWaitHandler(std::move(previousWait_));
        SetTerminateHandler(std::move(previousTerminate_));
        SetInternetProbe({});
        SetAyarKlasoru(QString());
        DbTest::TearDown();
    }

    FrmAnaForm& Form() {
        // The form is built on first use, so a test can write system.ini or set internet_
        // beforehand; after NewForm, the next call builds a new window.
        if (!form_) form_ = std::make_unique<FrmAnaForm>();
        return *form_;
    }
    void NewForm() { form_.reset(); }

    QString IniPath() const { return dir_.filePath(QStringLiteral("system.ini")); }
    QString Ini(const QString& section, const QString& key) const {
        // The file is read again on each call, so the value reflects what has been saved so far.
        return IniFile(IniPath()).ReadString(section, key);
    }
    void SetIni(const QString& section, const QString& key, const QString& value) {
        IniFile ini(IniPath());
        ini.WriteString(section, key, value);
        ASSERT_TRUE(ini.Save());
    }

    // A user whose stored digest the server computes from the password.
    qint64 AddUser(const QString& mail, const QString& password, int aktif = 1, int uyari = 5,
                   int theme = 0) {
        // The next id is the current maximum plus one, or 1 on an empty table.
        const qint64 id =
            Scalar(QStringLiteral("SELECT IFNULL(MAX(T_USERID),0)+1 FROM OS_KULLANICI"))
                .toLongLong();
        // The server stores the password as the MD5 of its utf8mb4 bytes.
        Exec(
            QStringLiteral("INSERT INTO OS_KULLANICI (T_USERID, T_ADISOYADI, T_TELNO, T_MAILADRES, "
                           "T_SIFRE, T_AKTIF, T_RENK_KULLANILSINMI, T_RENK_GELIR, T_RENK_GIDER, "
                           "T_RENK_PASIF, T_UYARI_SURESI, T_THEME) VALUES (?, 'Ayşe Yılmaz', "
                           "'0 (532) 111 22 33', ?, MD5(CONVERT(? USING utf8mb4)), ?, 1, "
                           "'clGreen', 'clRed', '#d9d9d9', ?, ?)"),
            {id, mail, password, aktif, uyari, theme});
        return id;
    }
    qint64 AddAccount(const QString& name) {
        const qint64 id =
            Scalar(QStringLiteral("SELECT IFNULL(MAX(T_HESAPID),0)+1 FROM OS_HESAP")).toLongLong();
        Exec(QStringLiteral("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_ADRES, T_IL, T_ILCE, "
                            "T_AKTIF, T_SMS_TURU, T_MAKBUZ_SERI, T_MAKBUZ_NO) VALUES (?, ?, "
                            "'Atatürk Cad. 5', 'İzmir', 'Konak', 1, 2, 'A', 41)"),
             {id, name});
        return id;
    }
    void Link(qint64 user, qint64 account, int aktif = 1, int tur = 1) {
        Exec(QStringLiteral("INSERT INTO OS_KULLANICI_HESAP (T_USERID, T_HESAPID, T_AKTIF, T_TUR) "
                            "VALUES (?, ?, ?, ?)"),
             {user, account, aktif, tur});
    }

    void SignIn(const QString& mail, const QString& password) {
        Form().ELoginMailAdresi->setText(mail);
        Form().ELoginSifre->setText(password);
        Form().BtnLoginGiris->click();
    }
    void Choose(const QString& account) {
        Form().Combo_HesapSecim->setCurrentText(account);
        Form().Btn_HesapSecim->click();
    }
    // A user with one account, signed in and on the work panel.
    qint64 SignedIn(const QString& account = QStringLiteral("Anadolu Ticaret")) {
        // The user is linked to exactly one newly added account, then the form's sign-in button is
        // clicked with the matching mail and password.
        const qint64 user = AddUser(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
        Link(user, AddAccount(account));
        SignIn(QStringLiteral("ayse@ornek.com"), QStringLiteral("gizli"));
        return user;
    }

    QStringList MemoLines() { return Form().MemoLogin->toPlainText().split(QLatin1Char('\n')); }
    // This returns the first line of the memo; an empty memo gives an empty string.
    QString LastMessage() { return MemoLines().value(0); }

    QTemporaryDir dir_;
    std::unique_ptr<FrmAnaForm> form_;
    QList<int> waits_;
    int terminations_ = 0;
    bool internet_ = true;
    int internetChecks_ = 0;
    WaitHandler previousWait_;
    TerminateHandler previousTerminate_;
};

}  // namespace tavlora::testing
