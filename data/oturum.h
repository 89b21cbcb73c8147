#pragma once

#include <QString>

namespace tavlora {

// Session state: one record for the whole program, filled at sign-in and at
// the account choice, never cleared while the program runs.
struct TOturum {
    // The user (sign-in)
    qint64 KullaniciID = 0;
    QString KullaniciAdiSoyadi;
    QString KullaniciTelNo;
    QString KullaniciMail;
    QString KullaniciSifre;
    qint64 KullaniciAktif = 0;
    qint64 RenkKullanilsinMi = 0;
    QString RenkGelir;
    QString RenkGider;
    QString RenkPasif;
    qint64 UyariSuresi = 0;
    qint64 Tema = 0;
    // The account (account choice)
    qint64 UnvanKod = 0;
    QString UnvanAdi;
    qint64 HesapID = 0;
    QString HesapAdi;
    QString HesapAdres;
    QString HesapIl;
    QString HesapIlce;
    qint64 HesapAktif = 0;
    qint64 GirisID = 0;  // -7 until a login row has been written
    qint64 SmsTuru = 0;
    QString MakbuzSeri;
    qint64 MakbuzNo = 0;
    // The open work window and its warning line
    QString AktifForm;
    qint64 UyariTuru = 0;
    qint64 UyariSayac = 0;
    QString FormBaslik;
    QString FormAciklama;
    QString FormEgitim;
    qint64 FormGenislik = 0;
    QString FormAltAciklama;
};

inline TOturum Oturum;

}  // namespace tavlora
