// Sign-in and account choice of the main window.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/anaform_sql.h"
#include "app/dailybackup.h"
#include "app/resimler.h"
#include "app/runtime.h"
#include "app/uanaform.h"
#include "app/update.h"
#include "data/dberror.h"
#include "data/frmdata.h"
#include "data/gerekli.h"
#include "data/inifile.h"
#include "data/oturum.h"
#include "ui/skin.h"

namespace tavlora {

namespace {
const QString kIniSystem = QStringLiteral("System");
// Attempts at the login row while other clients take the same id.
constexpr int kLoginRowAttempts = 10;

// Why the server could not be had, naming the configured server.
QString BaglantiHatasi(const DbError& why) {
    // The message names the server that TargetText renders from FrmData::Target(). ClassifyDbError
    // sorts the failure by the driver's native code and its message. Only a lost connection and
    // refused access get their own text; every other class falls to the default.
    const QString server = TargetText(FrmData::Target());
    switch (ClassifyDbError(why.nativeCode(), why.message())) {
        case DbFailure::ConnectionLost:
            return QStringLiteral(
                       "- Sunucuya ulaşılamadı: %1. Ağ bağlantınızı ve sunucu adresini kontrol "
                       "edip tekrar deneyiniz.")
                .arg(server);
        case DbFailure::AccessDenied:
            return QStringLiteral(
                       "- Sunucu (%1) programın veritabanı kullanıcısını kabul etmedi. Sistem "
                       "yöneticinize haber veriniz.")
                .arg(server);
        default:
            return QStringLiteral(
                       "- Sunucuya bağlanılamadı: %1. Sistem yöneticinize haber veriniz.")
                .arg(server);
    }
}
}  // namespace

// Checks the form, looks the user up and copies the user's row into Oturum. It then stops, picks
// the only account by itself through Btn_HesapSecimClick, or fills Combo_HesapSecim for the user
// to choose. Each early exit states its reason with MesajYaz.
void FrmAnaForm::BtnLoginGirisClick() {
    // Mail is checked before password, so with both empty only the mail message shows and focus
    // lands on the mail field.
    if (ELoginMailAdresi->text().isEmpty()) {
        ELoginMailAdresi->setFocus();
        MesajYaz(QStringLiteral(
            "- Mail Adresi Boş Olmaz. Kaydınız yoksa yeni profil oluşturabilirsiniz."));
        return;
    }
    if (ELoginSifre->text().isEmpty()) {
        ELoginSifre->setFocus();
        MesajYaz(
            QStringLiteral("- Şifre Boş Olamaz. Şifrenizi hatırlamıyorsanız \"Şifremi "
                           "Unuttum\" butonuna tıklayınız."));
        return;
    }
    FrmData* data = Data();
    // MesajYaz returns void, so returning its call ends the handler right after the message.
    if (!data->VeritabaniBaglan()) return MesajYaz(BaglantiHatasi(data->LastConnectError()));
    Query& q = data->UniSQL;
    // The typed password reaches the query only through SifreOzeti, never as typed.
    KimlikSorgusu(q, ELoginMailAdresi->text(), SifreOzeti(ELoginSifre->text()));
    q.Open();
    // On wrong credentials only the password is cleared, so the mail stays for the next try. The
    // connection is dropped because nothing else runs.
    if (q.RecordCount() == 0) {
        MesajYaz(QStringLiteral("- Giriş bilgileriniz hatalıdır."));
        ELoginSifre->clear();
        ELoginSifre->setFocus();
        data->Disconnect();
        return;
    }
    BtnLoginSifremiUnuttum->hide();
    // A row with T_AKTIF of 0 matched the credentials but is refused. The forgotten-password
    // button is already hidden by then.
    if (q.FieldByName(QStringLiteral("T_AKTIF")).AsInteger() == 0) {
        data->Disconnect();
        MesajYaz(QStringLiteral(
            "- Girişiniz Sistem Yöneticisi Tarafından Engellenmiştir. Bir yanlışlık olduğunu "
            "düşünüyorsanız mail atabilirsiniz."));
        return;
    }
    // From here the user's row lives in the global Oturum. Later steps, such as the account list
    // query and GirisKaydiYaz, read KullaniciID from it.
    Oturum.KullaniciID = q.FieldByName(QStringLiteral("T_USERID")).AsInteger();
    Oturum.KullaniciAdiSoyadi = q.FieldByName(QStringLiteral("T_ADISOYADI")).AsString();
    Oturum.KullaniciTelNo = q.FieldByName(QStringLiteral("T_TELNO")).AsString();
    Oturum.KullaniciMail = q.FieldByName(QStringLiteral("T_MAILADRES")).AsString();
    Oturum.KullaniciSifre = q.FieldByName(QStringLiteral("T_SIFRE")).AsString();
    Oturum.KullaniciAktif = q.FieldByName(QStringLiteral("T_AKTIF")).AsInteger();
    Oturum.RenkKullanilsinMi = q.FieldByName(QStringLiteral("T_RENK_KULLANILSINMI")).AsInteger();
    Oturum.RenkGelir = q.FieldByName(QStringLiteral("T_RENK_GELIR")).AsString();
    Oturum.RenkGider = q.FieldByName(QStringLiteral("T_RENK_GIDER")).AsString();
    Oturum.RenkPasif = q.FieldByName(QStringLiteral("T_RENK_PASIF")).AsString();
    Oturum.UyariSuresi = q.FieldByName(QStringLiteral("T_UYARI_SURESI")).AsInteger();
    Oturum.Tema = q.FieldByName(QStringLiteral("T_THEME")).AsInteger();
    // Read now because the same query object is reused for the account list below, which replaces
    // this row.
    const qint64 tanimliHesap = q.FieldByName(QStringLiteral("TANIMLI_AP_VARMI")).AsInteger();

    BtnLoginGiris->setIcon(ResimAl(Resim::KilitAcik, 32));
    BtnLoginGiris->setProperty("imageIndex", 9);
    // With the credentials accepted, the fields and both sign-in buttons are disabled, so a second
    // click cannot rerun the sign-in.
    for (QWidget* w :
         {static_cast<QWidget*>(ELoginMailAdresi), static_cast<QWidget*>(ELoginSifre),
          static_cast<QWidget*>(BtnLoginGiris), static_cast<QWidget*>(BtnLoginYeniKayit)})
        w->setEnabled(false);

    {
        // The mail is stored for FormCreate and FormActivate to refill. THEME is written only when
        // none is stored, so a theme already in the file wins over the account's T_THEME, and the
        // hue changes only in that case.
        IniFile ini(SistemIniYolu());
        ini.WriteString(QStringLiteral("Login"), QStringLiteral("KullanıcıKodu"),
                        ELoginMailAdresi->text());
        if (ini.ReadString(kIniSystem, QStringLiteral("THEME")).isEmpty()) {
            ini.WriteString(kIniSystem, QStringLiteral("THEME"), QString::number(Oturum.Tema));
            Skin::SetHueOffset(static_cast<int>(Oturum.Tema));
        }
        ini.Save();
    }

    VersionCheckHost host;
    host.parent = this;
    host.writeMessage = [this](const QString& text) { MesajYaz(text); };
    host.setMainWarning = [this](const QString& text) {
        LblUyari->setText(text);
        Oturum.UyariTuru = 0;
        BtnUyarClick();
    };
    host.terminate = [] { ProgramiSonlandir(); };
    // VersiyonKontrol reports through the host's callbacks; a Terminate outcome ends the handler
    // here.
    if (VersiyonKontrol(host) == VersionCheckOutcome::Terminate) return;

    MesajYaz(QStringLiteral("- Kullanıcının Hesabınıza Erişim Yetkileri Kontrol Ediliyor."));
    Bekle(1000);
    if (tanimliHesap == 0) {
        MesajYaz(
            QStringLiteral("- Hesabınızda tanımlı Hesap bulunamadı. Yardım Ekranı Açılacak. "));
        Bekle(2000);
        return;
    }

    HesapListesiSorgusu(q, Oturum.KullaniciID);
    q.Open();
    // With one account, the editable combo takes the name as its edit text without any item, and
    // that text is what Btn_HesapSecimClick reads. The name is also stored as NAME, which
    // FormActivate shows as the sign-in panel's header.
    if (q.RecordCount() == 1) {
        Combo_HesapSecim->setCurrentText(q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString());
        MesajYaz(QStringLiteral("- Profilinizde 1 Adet Hesap Bulundu. Otomatik Giriş Yapılıyor."));
        Bekle(1000);
        IniFile ini(SistemIniYolu());
        ini.WriteString(kIniSystem, QStringLiteral("NAME"), Combo_HesapSecim->currentText());
        ini.Save();
        Btn_HesapSecimClick();
        return;
    }
    {
        // With several accounts NAME is emptied, so the sign-in header stays blank until an
        // account is chosen.
        IniFile ini(SistemIniYolu());
        ini.WriteString(kIniSystem, QStringLiteral("NAME"), QString());
        ini.Save();
    }
    Combo_HesapSecim->clear();
    Combo_HesapSecim->clearEditText();
    for (q.First(); !q.Eof(); q.Next())
        Combo_HesapSecim->addItem(q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString());
    // Adding the first item selects it; the choice is the user's.
    Combo_HesapSecim->setCurrentIndex(-1);
    Combo_HesapSecim->clearEditText();
    Group_ApartmanSecim->show();
    MesajYaz(QStringLiteral("- Profilinizde ") + QString::number(q.RecordCount()) +
             QStringLiteral(" Adet Hesap Bulundu. Giriş Yapmak istediğiniz Hesabı Seçiniz."));
    // Unlike the single-account path, this path disconnects; Btn_HesapSecimClick connects again
    // when the user presses Devam.
    data->Disconnect();
}

// Loads the chosen account into Oturum, writes the login row and switches the window to its work
// panel with the watchdog timer running. It is reached from the Devam button or directly from
// BtnLoginGirisClick.
void FrmAnaForm::Btn_HesapSecimClick() {
    if (Combo_HesapSecim->currentText().isEmpty()) {
        Combo_HesapSecim->setFocus();
        MesajYaz(QStringLiteral("- Hangi Hesabınıza giriş yapacaksınız. Seçim yapınız."));
        return;
    }
    FrmData* data = Data();
    if (!data->VeritabaniBaglan()) return MesajYaz(BaglantiHatasi(data->LastConnectError()));
    Query& q = data->UniSQL;
    HesapSorgusu(q, Oturum.KullaniciID, Combo_HesapSecim->currentText());
    q.Open();
    // The combo is editable, so its text may be typed. A name the query does not find clears the
    // combo and drops the connection.
    if (q.RecordCount() == 0) {
        Combo_HesapSecim->setCurrentIndex(-1);
        Combo_HesapSecim->clearEditText();
        Combo_HesapSecim->setFocus();
        MesajYaz(
            QStringLiteral("- Giriş yapacağınız Hesabı seçin ve \"Devam\" butonuna tıklayınız."));
        data->Disconnect();
        return;
    }
    q.First();
    Oturum.UnvanKod = q.FieldByName(QStringLiteral("UNVAN_KOD")).AsInteger();
    Oturum.UnvanAdi = q.FieldByName(QStringLiteral("UNVAN_ADI")).AsString();
    Oturum.HesapID = q.FieldByName(QStringLiteral("T_HESAPID")).AsInteger();
    Oturum.HesapAdi = q.FieldByName(QStringLiteral("T_HESAP_ADI")).AsString();
    Oturum.HesapAdres = q.FieldByName(QStringLiteral("T_ADRES")).AsString();
    Oturum.HesapIl = q.FieldByName(QStringLiteral("T_IL")).AsString();
    Oturum.HesapIlce = q.FieldByName(QStringLiteral("T_ILCE")).AsString();
    Oturum.HesapAktif = q.FieldByName(QStringLiteral("T_AKTIF")).AsInteger();
    Oturum.GirisID = q.FieldByName(QStringLiteral("KUL_GIRISID")).AsInteger();
    Oturum.SmsTuru = q.FieldByName(QStringLiteral("T_SMS_TURU")).AsInteger();
    Oturum.MakbuzSeri = q.FieldByName(QStringLiteral("T_MAKBUZ_SERI")).AsString();
    // The session holds the next receipt number, one past the stored T_MAKBUZ_NO: a stored 41
    // gives 42.
    Oturum.MakbuzNo = q.FieldByName(QStringLiteral("T_MAKBUZ_NO")).AsInteger() + 1;

    LblHesapAdi->setText(Oturum.HesapAdi);
    // GirisKaydiYaz starts from the GirisID read just above and may replace it if that id is
    // already taken.
    GirisKaydiYaz();
    DuyuruSay();
    SwitchToWorkPanel();
    // The counter starts at 0, so the first connection check comes kPingLimit ticks after this.
    // The connection is left open for the work panel.
    PingSayac = 0;
    TimPing->start();
    PanelMenu->setFixedHeight(84);
    PanelMenu->setFixedHeight(85);
    BtnBilgilerClick();
    // The daily backup reports its progress on the status bar's warning label.
    GunlukYedekAl(this, [this](const QString& text) { LblUyari->setText(text); });
}

// Inserts the login row with the session's GirisID. Only a duplicate-key error retries, after a
// new id is fetched into Oturum.GirisID. Any other error, or a duplicate on the tenth attempt,
// goes to the caller, so at most ten inserts run.
void FrmAnaForm::GirisKaydiYaz() {
    FrmData* data = Data();
    for (int attempt = 1;; ++attempt) {
        try {
            GirisKaydiSorgusu(data->UniGonder, Oturum.GirisID, Oturum.KullaniciID, MakineAdi(),
                              MakineIpAdresi(), LblVersiyon->text(), Oturum.HesapID);
            data->UniGonder.Execute();
            return;
        } catch (const DbError& e) {
            // Another client signed in with the same id a moment ago: take the next one.
            if (!e.isDuplicateKey() || attempt >= kLoginRowAttempts) throw;
        }
        // The new id is fetched on UniSQL. The insert on UniGonder is built afresh by
        // GirisKaydiSorgusu on the next pass, so it carries the new id.
        YeniGirisIdSorgusu(data->UniSQL);
        data->UniSQL.Open();
        Oturum.GirisID = data->UniSQL.FieldByName(QStringLiteral("KUL_GIRISID")).AsInteger();
    }
}

}  // namespace tavlora
